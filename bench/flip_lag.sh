#!/usr/bin/env bash
# How long after each wall-clock second the clock's window, and the baseline's, is repainted,
# watched from outside through the X DAMAGE extension.
# Usage: bench/flip_lag.sh [seconds]   (run by hand; needs the bench preset built)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
source bench/bench-session.sh

source bench/flip-lag-pair.sh

"$work/app/pavrelo" >/dev/null 2>&1 &
pids+=($!)
start_beside_baseline
sleep 2
watch_flip_lag "$seconds"
