#!/usr/bin/env bash
# How long `pavrelo --status` takes, asked once a second as a status bar asks it: a running
# clock on a private session bus in Xvfb, and the status line read from it again and again.
# Usage: bench/status_line.sh [times]   (run by hand; needs the bench preset built)
set -euo pipefail
cd "$(dirname "$0")/.."
times=${1:-100}
source bench/clock-on-bus.sh
"$work/app/pavrelo" --status
for _ in $(seq "$times"); do
    begin=$(date +%s%N)
    "$work/app/pavrelo" --status >/dev/null
    echo $((($(date +%s%N) - begin) / 1000))
done | sort -n | awk '{t[NR] = $1; s += $1} END {
    printf "pavrelo --status over %d calls: median %.1f ms, mean %.1f ms, max %.1f ms\n",
        NR, t[int((NR + 1) / 2)] / 1000, s / NR / 1000, t[NR] / 1000}'
