#!/usr/bin/env bash
# Counts the instructions the clock and the minimal Qt clock execute over the same stretch of
# running time, under callgrind: repeatable where CPU seconds are not.
# Usage: bench/instructions.sh [seconds]   (run by hand; needs the bench preset built)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-display.sh
seconds=${1:-30}

cmake --preset bench >/dev/null
cmake --build --preset bench --target pavrelo pavrelo_baseline >/dev/null

work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null; rm -rf "$work"' EXIT
start_xvfb "$work"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
mkdir "$work/app"
cp build/bench/ui/pavrelo "$work/app/"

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
