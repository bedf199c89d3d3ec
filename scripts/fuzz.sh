#!/usr/bin/env bash
# Fuzzes the settings file reader for a bounded time. Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp tests/core/fuzz/corpus/* "$corpus/"
build/fuzz/tests/core/fuzz/settings_file_fuzz -max_total_time="$seconds" -max_len=4096 \
    -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
echo "fuzzing: 1 passed, 0 failed"
