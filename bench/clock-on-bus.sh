# Sourced by the measurement scripts that ask a running clock: runs the script again on a
# private session bus, starts the bench session (bench-session.sh) with that bus, and a clock
# on it, returning once the clock answers.
if [[ -z "${PAVRELO_BENCH_BUS:-}" ]]; then
    exec env PAVRELO_BENCH_BUS=1 dbus-run-session -- "$0" "$@"
fi
bus=$DBUS_SESSION_BUS_ADDRESS
source bench/bench-session.sh
export DBUS_SESSION_BUS_ADDRESS=$bus
"$work/app/pavrelo" >/dev/null 2>&1 &
pids+=($!)
until "$work/app/pavrelo" --status >/dev/null 2>&1; do sleep 0.1; done
