#!/usr/bin/env bash
# Runs bench/side_by_side.sh twice, the clock without its web server and then listening on
# loopback with no viewer, each beside the minimal Qt clock in the same run, to compare the two
# ratios and the resident memory the server adds.
# Usage: bench/web_cost.sh [seconds]   (run by hand; needs the bench preset built)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
echo "== without the server"
bench/side_by_side.sh "$seconds"
echo "== listening on 127.0.0.1:8739, no viewer"
bench/side_by_side.sh "$seconds" --web 127.0.0.1:8739
