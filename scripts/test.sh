#!/usr/bin/env bash
# Builds the program and runs every test through the preset's workflow (configure, build,
# test), then fuzzes the settings reader. Usage: scripts/test.sh [preset]
#   default  the README's test command; asan runs the same under the sanitizers; ci and
#   ci-asan are the two with warnings as errors that CI runs.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}

bash scripts/install-deps.sh
cmake --workflow --preset "$preset"
if [[ "$preset" == default || "$preset" == ci ]]; then
    bash scripts/fuzz.sh 30
fi
