#!/usr/bin/env bash
# What the audience display costs: two clocks side by side in Xvfb, one with the display shown
# (--audience), one without, reporting each one's CPU time and wake-ups, and how long after each
# wall-clock second the display's window is repainted, watched from outside.
# Usage: bench/audience_cost.sh [seconds]   (run by hand; needs the bench preset built)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
source bench/bench-session.sh

clock_ticks=$(getconf CLK_TCK)
cpu_seconds() { awk -v tck="$clock_ticks" '{printf "%.2f", ($14 + $15) / tck}' "/proc/$1/stat"; }
wakeups() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n}'; }

# Each clock has a folder and a runtime folder of its own, so that both are first instances.
start_clock() {
    local name=$1
    shift
    mkdir -p "$work/$name/runtime"
    chmod 700 "$work/$name/runtime"
    cp "$work/app/pavrelo" "$work/$name/"
    XDG_RUNTIME_DIR="$work/$name/runtime" "$work/$name/pavrelo" "$@" >/dev/null 2>&1 &
    pids+=($!)
    echo $!
}
plain=$(start_clock plain)
shown=$(start_clock shown --audience)
display=
for _ in $(seq 100); do
    display=$(xdotool search --onlyvisible --pid "$shown" 2>/dev/null | while read -r id; do
        [[ $(xwininfo -id "$id" | awk '/Width:/ {print $2}') == 1024 ]] && echo "$id"
    done | head -n1)
    [[ -n "$display" ]] && break
    sleep 0.1
done
[[ -n "$display" ]] || { echo "no audience display" >&2; exit 1; }
sleep 5
plain_cpu=$(cpu_seconds "$plain")
shown_cpu=$(cpu_seconds "$shown")
plain_wakeups=$(wakeups "$plain")
shown_wakeups=$(wakeups "$shown")
build/bench/bench/flip_lag "$display" "$seconds" >"$work/display.lag"

report() {
    awk -v name="$1" -v c0="$2" -v c1="$(cpu_seconds "$3")" -v w0="$4" -v w1="$(wakeups "$3")" \
        -v s="$seconds" 'BEGIN {printf "%-16s %8.2f %12.2f\n", name, c1 - c0, (w1 - w0) / s}'
}
printf '%-16s %8s %12s\n' program "cpu s" "wakeups/s"
report "without display" "$plain_cpu" "$plain" "$plain_wakeups"
report "with display" "$shown_cpu" "$shown" "$shown_wakeups"
echo "display flip lag: $(cat "$work/display.lag")"
echo "over $seconds s, after 5 s of start-up"
