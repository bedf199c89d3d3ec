#!/usr/bin/env bash
# The venue's overview fed 200 rooms each changing once a second, in the running clock's own
# process, beside the same clock with the overview open and fed nothing, and the baseline:
# the overview's repaint after each feed (50th and 99th percentile), the resident memory's
# growth, and how late each window turned its seconds, watched from outside (X DAMAGE).
# Usage: bench/venue_bench.sh [seconds] [rooms]   (run by hand; PAVRELO_BENCH_BUILD=build/default
# measures a build already made instead of building the bench preset)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
rooms=${2:-200}
build=${PAVRELO_BENCH_BUILD:-build/bench}
source scripts/xvfb-display.sh

if [[ $build == build/bench ]]; then
    cmake --preset bench >/dev/null
    cmake --build --preset bench --target venue_bench pavrelo_webserver pavrelo_baseline \
        flip_lag >/dev/null
fi

work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null; rm -rf "$work"' EXIT
start_xvfb "$work"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS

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

"$build/bench/pavrelo_baseline" >/dev/null 2>&1 &
pids+=($!)
base_window=$(window_of Baseline)
# Side by side: a covered window is not repainted, and X reports no damage for it.
xdotool windowmove "$base_window" 500 0

# One run of the clock with the overview fed so many rooms.
measure() {
    local fed=$1 clock watcher base
    "$build/bench/venue_bench" "$seconds" "$fed" >"$work/venue.out" 2>"$work/venue.err" &
    clock=$!
    pids+=("$clock")
    for _ in $(seq 300); do
        grep -q ready "$work/venue.out" && break
        sleep 0.1
    done
    local clock_window
    clock_window=$(window_of Pavrelo)
    "$build/bench/flip_lag" "$clock_window" "$((seconds - 1))" >"$work/clock.lag" &
    watcher=$!
    "$build/bench/flip_lag" "$base_window" "$((seconds - 1))" >"$work/base.lag" || true
    wait "$watcher" || true
    wait "$clock" || true
    echo "overview fed $fed rooms: $(grep rooms "$work/venue.out")"
    echo "  clock flip lag:    $(cat "$work/clock.lag")"
    echo "  baseline flip lag: $(cat "$work/base.lag")"
}

measure 0
measure "$rooms"
