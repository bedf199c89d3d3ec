#!/usr/bin/env bash
# Fuzzes the settings file reader, the programme and papers file readers, the journal's reader
# and the web server's readers of requests and WebSocket frames, each for a bounded time.
# Usage: scripts/fuzz.sh [seconds each]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
# Each target starts from its own seeds, in a scratch copy the fuzzer may add to.
fuzz() {
    local target=$1 seeds=$2
    rm -rf "${corpus:?}"/*
    cp "$seeds"/* "$corpus/"
    "build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 \
        -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
}
fuzz tests/core/fuzz/settings_file_fuzz tests/core/fuzz/corpus
fuzz tests/core/fuzz/programme_csv_fuzz tests/core/fuzz/programme-corpus
fuzz tests/core/fuzz/journal_reader_fuzz tests/core/fuzz/journal-corpus
fuzz tests/core/fuzz/papers_csv_fuzz tests/core/fuzz/papers-corpus
fuzz tests/httpwire/fuzz/request_reader_fuzz tests/httpwire/fuzz/request-corpus
fuzz tests/httpwire/fuzz/websocket_frame_fuzz tests/httpwire/fuzz/frame-corpus
echo "fuzzing: 5 passed, 0 failed"
