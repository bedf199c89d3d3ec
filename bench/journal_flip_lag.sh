#!/usr/bin/env bash
# The clock's flip lag while a hundred journal entries a second are written, against the same
# clock writing none, both beside the baseline in the same run: first the clock alone, then the
# same clock while notes come over the bus at 100 a second, each one line of the journal
# fdatasync'ed (the note's request is a second line: 200 lines a second).
# Usage: bench/journal_flip_lag.sh [seconds [per second]]   (run by hand; needs the bench preset)
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${PAVRELO_BENCH_BUS:-}" ]]; then
    exec env PAVRELO_BENCH_BUS=1 dbus-run-session -- "$0" "$@"
fi
seconds=${1:-60}
rate=${2:-100}
bus=$DBUS_SESSION_BUS_ADDRESS
source bench/bench-session.sh
source bench/flip-lag-pair.sh
export DBUS_SESSION_BUS_ADDRESS=$bus
cmake --build --preset bench --target journal_notes >/dev/null

"$work/app/pavrelo" >/dev/null 2>&1 &
pids+=($!)
until "$work/app/pavrelo" --status >/dev/null 2>&1; do sleep 0.1; done
start_beside_baseline
sleep 2
echo "no entries written:"
watch_flip_lag "$seconds"
build/bench/bench/journal_notes "$rate" $((seconds + 4)) >"$work/notes.out" &
notes=$!
pids+=($notes)
sleep 2
echo "$rate notes a second:"
watch_flip_lag "$seconds"
wait "$notes" || true
cat "$work/notes.out"
journal=$(ls "$work"/app/journal/*.log)
echo "journal lines written: $(wc -l <"$journal")"
