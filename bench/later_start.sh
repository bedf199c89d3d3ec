#!/usr/bin/env bash
# How long a later start of pavrelo takes to end while a clock runs: a clock on a private
# session bus in Xvfb, then later starts again and again, first with the bus (each asks the
# running clock to come forward), then with no bus to reach (each only finds the lock held).
# Usage: bench/later_start.sh [times]   (run by hand; needs the bench preset built)
set -euo pipefail
cd "$(dirname "$0")/.."
times=${1:-50}
source bench/clock-on-bus.sh

now_us() {
    echo "${EPOCHREALTIME//[!0-9]/}"
}

# Microseconds each later start took, one a line, with the session bus address given; stops at
# a start that does not end as a later start does (-1, 255 to the shell).
later_starts() {
    local begin code
    for _ in $(seq "$times"); do
        begin=$(now_us)
        code=0
        DBUS_SESSION_BUS_ADDRESS=$1 "$work/app/pavrelo" >/dev/null 2>&1 || code=$?
        echo $(($(now_us) - begin))
        if ((code != 255)); then
            echo "a later start ended with $code" >&2
            return 1
        fi
    done
}

summary() {
    sort -n | awk -v what="$1" '{t[NR] = $1} END {
        printf "later start %s over %d starts: median %.1f ms, max %.1f ms\n",
            what, NR, t[int((NR + 1) / 2)] / 1000, t[NR] / 1000}'
}

with_bus=$(later_starts "$bus")
without_bus=$(later_starts unix:path=/nonexistent)
summary "with the session bus" <<<"$with_bus"
summary "with no session bus" <<<"$without_bus"
