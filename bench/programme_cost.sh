#!/usr/bin/env bash
# Runs the clock with a programme of a thousand items on its first item beside the minimal Qt
# clock, as bench/side_by_side.sh does for the clock alone, to compare the two ratios.
# Usage: bench/programme_cost.sh [seconds]   (run by hand; needs the bench preset built)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
programme=$(mktemp --suffix=.csv)
trap 'rm -f "$programme"' EXIT
{
    echo 'title,duration,start,note'
    for i in $(seq 1000); do echo "講演 $i,0:30,,メモ $i"; done
} >"$programme"
bench/side_by_side.sh "$seconds" --programme "$programme" --item 1
