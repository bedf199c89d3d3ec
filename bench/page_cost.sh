#!/usr/bin/env bash
# How late the clock's web page turns its seconds against the wall clock, and the CPU the page
# costs its browser beside the same page redrawn every animation frame (bench/page_cost.py).
# Usage: bench/page_cost.sh [seconds]   (run by hand; needs the bench preset built)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
source bench/bench-session.sh
# Debian's Selenium is installed for the system's Python, whatever else comes first on the path.
/usr/bin/python3 bench/page_cost.py "$work" "$seconds"
