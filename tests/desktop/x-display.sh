#!/usr/bin/env bash
# Runs a test on a private X display of its own, with no window manager: the test brings what
# it needs. Usage: x-display.sh TEST [ARGUMENTS...]
set -euo pipefail
work=$(mktemp -d)
pids=()
finish() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait
    rm -rf "$work"
}
trap finish EXIT
source "$(dirname "$0")/../../scripts/xvfb-display.sh"
start_xvfb "$work"
QT_QPA_PLATFORM=xcb "$@"
