#!/usr/bin/env bash
# The clock's flip lag while its web server serves a thousand viewers, beside the baseline in the
# same run: the clock listens on loopback, a thousand WebSockets in another process ping it as
# pages do, and a message is applied over HTTP every second, so that every second's change goes
# out to all of them while the main window turns its second; with --hammer, web_load_test's bad
# clients (oversized heads, slow, idle past the connection limit, trickling) come as well.
# Usage: bench/web_flip_lag.sh [seconds [viewers [--hammer]]]   (run by hand; needs the bench
# preset built)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
viewers=${2:-1000}
hammer=${3:-}
port=8738
source bench/bench-session.sh
source bench/flip-lag-pair.sh
cmake --build --preset bench --target web_viewers >/dev/null

# Every viewer and bad client comes from loopback's one address: its share is the whole pool.
printf '[Web]\nPerAddress=2064\n' >"$work/app/Pavrelo.ini"
"$work/app/pavrelo" --web "127.0.0.1:$port" >/dev/null 2>&1 &
pids+=($!)
start_beside_baseline
token() { awk -F= -v key="$1" '$1 == key {print $2}' "$work/app/Pavrelo.ini"; }
for _ in $(seq 100); do
    [[ -n "$(token ControlToken)" ]] && break
    sleep 0.1
done
view=$(token ViewToken)
control=$(token ControlToken)

build/bench/bench/web_viewers --hold "$port" "$view" "$viewers" $((seconds + 4)) \
    ${hammer:+"$hammer"} >"$work/viewers.out" &
holder=$!
pids+=($holder)
until grep -q ready "$work/viewers.out"; do sleep 0.1; done
(
    for n in $(seq $((seconds + 10))); do
        curl -s -o /dev/null -w '%{http_code}\n' -H "Authorization: Bearer $control" \
            --data "[\"--message\",\"$n\"]" "http://127.0.0.1:$port/api/apply" >>"$work/applied" ||
            true
        sleep 1
    done
) &
pids+=($!)
sleep 2
echo "with $viewers viewers:"
watch_flip_lag "$seconds"
wait "$holder" || true
grep -v ready "$work/viewers.out" || true
echo "messages applied over HTTP, by answer: $(sort "$work/applied" | uniq -c | xargs)"
