#!/usr/bin/env bash
# Runs the clock and a minimal Qt clock side by side in Xvfb and reports what each costs.
# Usage: bench/side_by_side.sh [seconds [clock options...]]   (run by hand; needs the bench
# preset built)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
clock_options=("${@:2}")
source bench/bench-session.sh

clock_ticks=$(getconf CLK_TCK)
field() { awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/status"; }
cpu_seconds() {
    awk -v tck="$clock_ticks" '{printf "%.2f", ($14 + $15) / tck}' "/proc/$1/stat"
}

# Starts a program and prints its pid and the milliseconds until its window was mapped.
start() {
    local title=$1
    shift
    local begin end pid
    begin=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    pid=$!
    until xwininfo -name "$title" 2>/dev/null | grep -q IsViewable; do sleep 0.005; done
    end=$(date +%s%N)
    echo "$pid $(((end - begin) / 1000000))"
}

read -r clock clock_start < <(start Pavrelo "$work/app/pavrelo" "${clock_options[@]}")
pids+=("$clock")
read -r base base_start < <(start Baseline build/bench/bench/pavrelo_baseline)
pids+=("$base")
sleep 10
clock_rss_early=$(field "$clock" VmRSS)
base_rss_early=$(field "$base" VmRSS)
# Wake-ups once started, apart from those of starting up: every thread's, per second.
wakeups() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n}'; }
clock_wakeups_early=$(wakeups "$clock")
base_wakeups_early=$(wakeups "$base")
sleep $((seconds - 10))

printf '%-10s %8s %10s %12s %14s %14s %16s\n' program "cpu s" wakeups "wakeups/s" "peak rss kB" \
    "rss 10s->end" "first window ms"
report() {
    local rate
    rate=$(awk -v a="$5" -v b="$(wakeups "$2")" -v s=$((seconds - 10)) 'BEGIN {printf "%.2f", (b - a) / s}')
    printf '%-10s %8s %10s %12s %14s %14s %16s\n' "$1" "$(cpu_seconds "$2")" \
        "$(field "$2" voluntary_ctxt_switches)" "$rate" "$(field "$2" VmHWM)" \
        "$3->$(field "$2" VmRSS)" "$4"
}
report pavrelo "$clock" "$clock_rss_early" "$clock_start" "$clock_wakeups_early"
report baseline "$base" "$base_rss_early" "$base_start" "$base_wakeups_early"
echo "over $seconds s"
