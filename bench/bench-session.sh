# Sourced by the measurement scripts: builds the clock and the baseline with the bench preset,
# makes a scratch folder ($work) with a copy of the clock and its web and broker modules in
# $work/app, and starts a private X display. Everything started is ended, and the folder removed, on exit.
source scripts/xvfb-display.sh

cmake --preset bench >/dev/null
cmake --build --preset bench --target pavrelo pavrelo_webserver pavrelo_mqttclient pavrelo_baseline flip_lag >/dev/null

work=$(mktemp -d)
pids=()
# The programs started through process substitution are no children of this shell: their ends
# are awaited by pid, so that none still writes into the folder as it is removed.
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
      for p in "${pids[@]}"; do tail --pid="$p" -f /dev/null 2>/dev/null || true; done
      wait 2>/dev/null; rm -rf "$work"' EXIT
start_xvfb "$work"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
mkdir "$work/app"
cp build/bench/app/pavrelo build/bench/app/pavrelo-web.so build/bench/app/pavrelo-mqtt.so "$work/app/"
