#!/usr/bin/env bash
# Builds the clock and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target pavrelo

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "pavrelo: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); to run it headless use: xvfb-run scripts/run.sh" >&2
    exit 1
fi
exec build/default/app/pavrelo "$@"
