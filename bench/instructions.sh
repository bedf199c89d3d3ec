#!/usr/bin/env bash
# Counts the instructions the clock and the minimal Qt clock execute over the same stretch of
# running time, under callgrind: repeatable where CPU seconds are not.
# Usage: bench/instructions.sh [seconds]   (run by hand; needs the bench preset built)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
source bench/bench-session.sh

# Runs one program under callgrind, counting only once it has settled, and prints the count.
count() {
    local name=$1 out="$work/$1.out"
    shift
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out" "$@" \
        >/dev/null 2>&1 &
    local pid=$!
    sleep 20
    callgrind_control -i on "$pid" >/dev/null 2>&1
    sleep "$seconds"
    callgrind_control -d "$pid" >/dev/null 2>&1
    sleep 1
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    callgrind_annotate "$out".1 2>/dev/null | awk -v n="$name" '/PROGRAM TOTALS/ {print n, $1}'
}

echo "instructions over $seconds s of running"
count pavrelo "$work/app/pavrelo"
count baseline build/bench/bench/pavrelo_baseline
