#!/usr/bin/env bash
# Builds the program and runs every test. Usage: scripts/test.sh [preset]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}

bash scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
if [[ "$preset" == default ]]; then
    bash scripts/fuzz.sh 30
fi
