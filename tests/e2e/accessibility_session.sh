#!/usr/bin/env bash
# Runs the built program in a private X and D-Bus session with the accessibility bus, and reads
# its clocks through AT-SPI as a screen reader does. Usage: accessibility_session.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
clock=
a11y_bus=

# The accessibility bus's launcher and registry are started by the buses on demand, so they
# are not children of this script: they are found through the buses and stopped by their ids.
bus_pid() {
    dbus-send --bus="$1" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID "string:$2" 2>/dev/null | awk '{print $2}'
}

# Whether the process still runs: one that has ended but waits for its parent to reap it
# does not.
running() {
    local state
    state=$(ps -o stat= -p "$1") && [[ $state != Z* ]]
}

stop_by_id() {
    local pid=$1
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do
        running "$pid" || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
}

cleanup() {
    if [[ -n "$clock" ]]; then kill "$clock" 2>/dev/null || true; fi
    if [[ -n "$a11y_bus" ]]; then
        local registry launcher
        registry=$(bus_pid "$a11y_bus" org.a11y.atspi.Registry) || true
        launcher=$(bus_pid "$DBUS_SESSION_BUS_ADDRESS" org.a11y.Bus) || true
        # The launcher takes the accessibility bus down with it.
        for pid in $registry $launcher; do stop_by_id "$pid"; done
    fi
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

passed=0
fail() {
    echo "FAIL: $*" >&2
    if [[ -s "$work/clock.log" ]]; then
        echo "---- the clock's output" >&2
        cat "$work/clock.log" >&2
    fi
    exit 1
}
pass() {
    echo "ok: $*"
    passed=$((passed + 1))
}

# ---- the session: X, a session bus, and the accessibility bus started through it
source "$here/../../scripts/xvfb-display.sh"
start_xvfb "$work"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME AT_SPI_BUS_ADDRESS
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export GSETTINGS_BACKEND=memory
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
a11y_bus=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | tr -d '[:space:]') || fail "no accessibility bus"
[[ -n "$a11y_bus" ]] || fail "no accessibility bus address"
# What a screen reader says when it starts; toolkits then open their side of the bus.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
    variant:boolean:true >/dev/null || fail "screen reader not announced"

# The faked wall clock comes from the preload library itself, so that the clock's own process
# id is the one to signal; timers keep to the real monotonic clock.
faketime_lib=$(dpkg -L libfaketime | grep '/libfaketimeMT.so.1$' | head -n1)
export FAKETIME_DONT_FAKE_MONOTONIC=1
# A sanitizer build must not insist on coming first among the preloaded libraries.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

mkdir "$work/app"
cp "$program" "$work/app/pavrelo"
printf '[Option]\nlimith=1\nlimitm=30\n' >"$work/app/Pavrelo.ini"
env LD_PRELOAD="$faketime_lib" FAKETIME="@2026-12-15 10:00:00" "$work/app/pavrelo" \
    >"$work/clock.log" 2>&1 &
clock=$!

# The clocks by accessible name, with what each must say and show. A slow start (a sanitizer
# build, a busy machine) may put the first reading some seconds after the launch.
names=(開始時刻 終了予定時刻 現在時刻 経過時間／残り時間)
declare -A descriptions=(
    [開始時刻]="ダブルクリックすると開始時刻を変更できます"
    [終了予定時刻]="開始時刻に制限時間を足した時刻"
    [現在時刻]="この機械の時計の時刻"
    [経過時間／残り時間]="クリックすると経過時間と残り時間を切り替えます"
)
declare -A shown=(
    [開始時刻]='^10:00$'
    [終了予定時刻]='^11:30$'
    [現在時刻]='^10:0[0-9]:[0-5][0-9]$'
    [経過時間／残り時間]='^00:0[0-9]:[0-5][0-9]$'
)

read_clocks() { /usr/bin/python3 "$here/read_clocks.py" "$1" "${names[@]}" 2>>"$work/reader.log"; }

# ---- the clocks, read as a screen reader reads them
readings=$(read_clocks 90) || fail "clocks not read: $(cat "$work/reader.log")"
pass "the clock is on the accessibility bus with the ${#names[@]} clocks named"

declare -A texts
while IFS=$'\t' read -r name description text; do
    [[ "$description" == "${descriptions[$name]}" ]] || fail "$name described as '$description'"
    texts[$name]=$text
done <<<"$readings"
pass "each clock keeps its description"

for name in "${names[@]}"; do
    [[ "${texts[$name]}" =~ ${shown[$name]} ]] || fail "$name reads '${texts[$name]}'"
done
pass "the clocks read their times: $(for name in "${names[@]}"; do printf '%s ' "${texts[$name]}"; done)"

# No event told the reader of the new second: it finds the new time by reading again.
first=${texts[現在時刻]}
later=$first
for _ in $(seq 20); do
    later=$(read_clocks 10 | awk -F'\t' '$1 == "現在時刻" {print $3}') || true
    [[ -n "$later" && "$later" != "$first" ]] && break
    sleep 0.5
done
[[ "$later" > "$first" ]] || fail "the current clock still reads '$later' after '$first'"
pass "read again, the current clock has moved on from $first to $later"

# ---- closing by a termination signal
kill -TERM "$clock"
status=0
wait "$clock" || status=$?
clock=
[[ $status -eq 0 ]] || fail "clock exit code $status"
pass "the clock closes with exit code 0 on SIGTERM"
echo "$passed passed, 0 failed"
