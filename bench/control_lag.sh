#!/usr/bin/env bash
# How long a button on the operator's page (/control) takes to change the clock and come back to
# the page, on loopback, beside the least the HTTP API and the WebSocket allow in the same browser
# (bench/control_lag.py).
# Usage: bench/control_lag.sh [presses]   (run by hand; needs the bench preset built)
set -euo pipefail
cd "$(dirname "$0")/.."
presses=${1:-200}
source bench/bench-session.sh
# Debian's Selenium is installed for the system's Python, whatever else comes first on the path.
/usr/bin/python3 bench/control_lag.py "$work" "$presses"
