# Sourced after clock_session.sh by the end-to-end scripts that drive the clock from outside: an
# X session with openbox and a session bus of its own, and the helpers that hand a running clock
# options as a later start does.

# ---- the session: X, a window manager and a session bus
source "$(dirname "$0")/../../scripts/xvfb-display.sh"
start_xvfb "$work"
start_window_manager
exec 3>"$work/bus"
dbus-daemon --session --nofork --nopidfile --print-address=3 >"$work/dbus.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do
    [[ -s "$work/bus" ]] && break
    sleep 0.1
done
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
[[ -n "$DBUS_SESSION_BUS_ADDRESS" ]] || fail "no session bus"

# A later start of the program, as a person or a control surface gives it.
later() { (cd "$work" && "$work/app/pavrelo" "$@"); }

# Hands options to the running clock; a later start ends with -1 once they were taken, 2 when
# they were refused. Prints the exit code.
forward() {
    local status=0
    later "$@" 2>"$work/refused.txt" || status=$?
    echo "$status"
}

# Waits until the clock's bus name is there, as a later start would look for it.
await_bus() {
    for _ in $(seq 100); do
        later --status >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "the clock never answered on the bus"
}
