#!/usr/bin/env bash
# Runs the clock through a week of wall-clock time in about five minutes (libfaketime at 2000
# times the real rate; timers keep to the real monotonic clock) and reports its resident memory
# along the way. Screenshots of the first and last minute go to the folder given.
# Usage: bench/fast_week.sh [real seconds] [screenshot folder]   (run by hand)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-302}
shots=${2:-$(mktemp -d)}
source bench/bench-session.sh

faketime_lib=$(dpkg -L libfaketime | grep '/libfaketimeMT.so.1$' | head -n1)
env LD_PRELOAD="$faketime_lib" FAKETIME="@2026-12-15 23:50:00 x2000" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 "$work/app/pavrelo" >/dev/null 2>&1 &
clock=$!
pids+=("$clock")
until xwininfo -name Pavrelo 2>/dev/null | grep -q IsViewable; do sleep 0.05; done
sleep 1
import -window root -crop 300x300+0+0 "$shots/first.png"
for ((elapsed = 0; elapsed < seconds; elapsed += step)); do
    echo "after ${elapsed} s: RSS $(awk '/^VmRSS/ {print $2}' /proc/$clock/status) kB"
    step=$((seconds - elapsed < 30 ? seconds - elapsed : 30))
    sleep "$step"
done
import -window root -crop 300x300+0+0 "$shots/last.png"
echo "after ${seconds} s: RSS $(awk '/^VmRSS/ {print $2}' /proc/$clock/status) kB," \
    "peak $(awk '/^VmHWM/ {print $2}' /proc/$clock/status) kB; screenshots in $shots"
