#!/usr/bin/env bash
# How long after each wall-clock second the clock's window, and the baseline's, is repainted,
# watched from outside through the X DAMAGE extension.
# Usage: bench/flip_lag.sh [seconds]   (run by hand; needs the bench preset built)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
source bench/bench-session.sh

"$work/app/pavrelo" >/dev/null 2>&1 &
pids+=($!)
build/bench/bench/pavrelo_baseline >/dev/null 2>&1 &
pids+=($!)
# The window once it is mapped.
window_of() {
    for _ in $(seq 100); do
        if xwininfo -name "$1" 2>/dev/null | grep -q IsViewable; then
            xwininfo -name "$1" | awk '/Window id:/ {print $4}'
            return 0
        fi
        sleep 0.1
    done
    return 1
}
clock_window=$(window_of Pavrelo)
base_window=$(window_of Baseline)
# Side by side: a covered window is not repainted, and X reports no damage for it.
xdotool windowmove "$base_window" 500 0
sleep 2
build/bench/bench/flip_lag "$clock_window" "$seconds" >"$work/clock.lag" &
watcher=$!
build/bench/bench/flip_lag "$base_window" "$seconds" >"$work/base.lag" || true
wait "$watcher" || true
echo "pavrelo:  $(cat "$work/clock.lag")"
echo "baseline: $(cat "$work/base.lag")"
