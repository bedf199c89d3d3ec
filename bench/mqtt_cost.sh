#!/usr/bin/env bash
# Runs bench/side_by_side.sh twice, the clock without a broker and then publishing to a
# Mosquitto on loopback with no overview, each beside the minimal Qt clock in the same run, and
# counts the state messages the broker carried during the second: each must differ from the one
# before (the clock's time apart), so that there is exactly one per change and none for a second
# merely passing. The period starts with a one-minute limit, so that a run of more than 60 s sees
# it reach its end and run over.
# Usage: bench/mqtt_cost.sh [seconds]   (run by hand; needs the bench preset built)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-90}
port=18839
broker_dir=$(mktemp -d)
printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\nuser %s\n' \
    "$port" "$(id -un)" >"$broker_dir/mosquitto.conf"
mosquitto -c "$broker_dir/mosquitto.conf" >/dev/null 2>&1 &
broker=$!
trap 'kill "$broker" 2>/dev/null || true; wait 2>/dev/null; rm -rf "$broker_dir"' EXIT
until mosquitto_sub -p "$port" -t bench/ready -W 1 -E >/dev/null 2>&1; do sleep 0.1; done

echo "== without a broker"
bench/side_by_side.sh "$seconds" --start now --limit 0:01
echo "== publishing to 127.0.0.1:$port, no overview"
mosquitto_sub -p "$port" -t pavrelo/bench/state >"$broker_dir/states" &
subscriber=$!
bench/side_by_side.sh "$seconds" --mqtt "127.0.0.1:$port" --room bench --start now --limit 0:01
kill "$subscriber"
python3 - "$broker_dir/states" "$seconds" <<'PY'
import json, sys
states = [json.loads(line) for line in open(sys.argv[1]) if line.strip()]
for state in states:
    state.pop("clockMs")
repeats = sum(1 for before, after in zip(states, states[1:]) if before == after)
print(f"state messages over {sys.argv[2]} s: {len(states)}, "
      f"changes: {len(states) - repeats}, repeated without a change: {repeats}")
PY
