#!/usr/bin/env bash
# What the audience display costs: two clocks side by side in Xvfb, one with the display shown
# (--audience), one without, reporting each one's CPU time and wake-ups; and how long after each
# wall-clock second the display is repainted, watched from outside, against the main window's
# lag watched just before in the same session (the display covers it once shown).
# Usage: bench/audience_cost.sh [seconds]   (run by hand; needs the bench preset built)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
source bench/bench-session.sh

clock_ticks=$(getconf CLK_TCK)
cpu_seconds() { awk -v tck="$clock_ticks" '{printf "%.2f", ($14 + $15) / tck}' "/proc/$1/stat"; }
wakeups() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n}'; }

# Each clock has a folder and a runtime folder of its own, so that both are first instances.
# Leaves the pid in $started.
start_clock() {
    local name=$1
    shift
    mkdir -p "$work/$name/runtime"
    chmod 700 "$work/$name/runtime"
    cp "$work/app/pavrelo" "$work/$name/"
    XDG_RUNTIME_DIR="$work/$name/runtime" "$work/$name/pavrelo" "$@" >/dev/null 2>&1 &
    started=$!
    pids+=("$started")
}
window_of() {
    local pid=$1 width=$2 id
    for _ in $(seq 100); do
        id=$( (xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true) | while read -r w; do
            [[ $(xwininfo -id "$w" | awk '/Width:/ {print $2}') == "$width" ]] && echo "$w"
        done | head -n1)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# First the plain clock alone, its main window watched; then both, the display covering the
# screen and watched, and the two clocks' costs compared.
start_clock plain
plain=$started
main_window=$(window_of "$plain" 286) || { echo "no main window" >&2; exit 1; }
sleep 2
build/bench/bench/flip_lag "$main_window" "$seconds" >"$work/main.lag"
start_clock shown --audience
shown=$started
display=$(window_of "$shown" 1024) || { echo "no audience display" >&2; exit 1; }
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
echo "flip lag, main window (alone, first): $(cat "$work/main.lag")"
echo "flip lag, audience display:           $(cat "$work/display.lag")"
echo "over $seconds s, after 5 s of start-up"
