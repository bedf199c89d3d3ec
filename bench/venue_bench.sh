#!/usr/bin/env bash
# The venue's overview fed 200 rooms each changing once a second, in the running clock's own
# process, beside the same clock with the overview open and fed nothing, and the baseline:
# the overview's repaint after each feed (50th and 99th percentile), the resident memory's
# growth, and how late each window turned its seconds, watched from outside (X DAMAGE).
# Usage: bench/venue_bench.sh [seconds] [rooms]   (run by hand; needs the bench preset built)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
rooms=${2:-200}
source bench/bench-session.sh
cmake --build --preset bench --target venue_bench >/dev/null

source bench/flip-lag-pair.sh

# One run of the clock with the overview fed so many rooms, its baseline ended after it.
measure() {
    local fed=$1 clock
    build/bench/bench/venue_bench "$seconds" "$fed" >"$work/venue.out" 2>"$work/venue.err" &
    clock=$!
    pids+=("$clock")
    for _ in $(seq 300); do
        grep -q ready "$work/venue.out" && break
        sleep 0.1
    done
    start_beside_baseline
    echo "overview fed $fed rooms:"
    watch_flip_lag "$((seconds - 2))"
    wait "$clock" || true
    kill "${pids[-1]}" 2>/dev/null || true
    echo "overview:  $(grep rooms "$work/venue.out")"
}

measure 0
measure "$rooms"
