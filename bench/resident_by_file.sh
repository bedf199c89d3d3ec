#!/usr/bin/env bash
# Shows where the clock's resident memory goes beyond the minimal Qt clock's: the resident kB
# of each mapped file (libraries, fonts, plugins) and of the heap, for both, largest difference
# first.
# Usage: bench/resident_by_file.sh [rows]   (run by hand; needs the bench preset built)
set -euo pipefail
cd "$(dirname "$0")/.."
rows=${1:-25}
source bench/bench-session.sh

"$work/app/pavrelo" >/dev/null 2>&1 &
clock=$!
pids+=("$clock")
build/bench/bench/pavrelo_baseline >/dev/null 2>&1 &
base=$!
pids+=("$base")
sleep 10

# Prints "name kB" for every mapping name in a process, summed over its mappings.
resident() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "" ? "[anon]" : $6) }
         /^Rss:/ { kb[name] += $2 }
         END { for (n in kb) print n, kb[n] }' "/proc/$1/smaps" | sed "s|$work/app/||" | sort
}
resident "$clock" >"$work/clock.kb"
resident "$base" >"$work/base.kb"

printf '%10s %10s %10s  %s\n' "more kB" pavrelo baseline mapping
join -a1 -a2 -e 0 -o 0,1.2,2.2 "$work/clock.kb" "$work/base.kb" |
    awk '{ printf "%10d %10d %10d  %s\n", $2 - $3, $2, $3, $1 }' | sort -rn | head -n "$rows"
printf '%10d %10d %10d  %s\n' \
    $(($(awk '{s += $2} END {print s}' "$work/clock.kb") - $(awk '{s += $2} END {print s}' "$work/base.kb"))) \
    "$(awk '{s += $2} END {print s}' "$work/clock.kb")" "$(awk '{s += $2} END {print s}' "$work/base.kb")" total
