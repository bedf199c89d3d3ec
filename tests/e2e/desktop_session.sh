#!/usr/bin/env bash
# Runs the built program in a real X session (Xvfb, openbox, a tray host) and checks from the
# outside what a person would see. Usage: desktop_session.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

# ---- the session
source "$(dirname "$0")/../../scripts/xvfb-display.sh"
start_xvfb "$work"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
trayer --edge top --align right --widthtype request --height 24 >"$work/trayer.log" 2>&1 &
pids+=($!)
sleep 1
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The faked wall clock comes from the preload library itself, so that the clock's own process
# id is the one to signal; timers keep to the real monotonic clock.
faketime_lib=$(dpkg -L libfaketime | grep '/libfaketimeMT.so.1$' | head -n1)
export FAKETIME_DONT_FAKE_MONOTONIC=1
# A sanitizer build must not insist on coming first among the preloaded libraries, and leaks
# inside system libraries are not the program's (the test preset sets the same).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/.." && pwd)/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

mkdir "$work/app"
cp "$program" "$work/app/pavrelo"

# Starts the clock with the given settings (- keeps the file as the last run left it) at the
# given faked wall-clock time.
start_clock() {
    local settings=$1 at=$2
    [[ "$settings" == - ]] || printf '%b' "$settings" >"$work/app/Pavrelo.ini"
    env LD_PRELOAD="$faketime_lib" FAKETIME="@$at" "$work/app/pavrelo" >"$work/clock.log" 2>&1 &
    clock=$!
    pids+=("$clock")
    for _ in $(seq 300); do
        window=$(main_window) && [[ -n "$window" ]] && return 0
        sleep 0.1
    done
    cat "$work/clock.log" >&2
    fail "no window for settings $settings"
}

# Mapped windows of the clock whose width lies in the range, wherever they sit in the tree
# (the tray icon is a child of the tray host).
windows() {
    local id width
    xwininfo -root -tree | awk '/\("pavrelo" "Pavrelo"\)/ {print $1}' | while read -r id; do
        local info
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        grep -q 'Map State: IsViewable' <<<"$info" || continue
        width=$(awk '/Width:/ {print $2}' <<<"$info")
        if (( width >= $1 && width <= $2 )); then
            echo "$id"
        fi
    done
}

main_window() {
    local id
    id=$(windows 286 286 | head -n1)
    [[ -n "$id" ]] && echo "$id"
}

# Waits up to the given seconds for a window of a width in the range, and prints it.
wait_window() {
    local id
    for _ in $(seq $(($3 * 10))); do
        id=$(windows "$1" "$2" | head -n1)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Ends the clock as the desktop does at log-out and insists on a clean exit.
stop_clock() {
    kill -TERM "$clock" 2>/dev/null || true
    await_exit
}

# Waits for the clock to end; an exit code other than 0 fails with the clock's own output.
await_exit() {
    local status=0
    wait "$clock" || status=$?
    if [[ $status -ne 0 ]]; then
        cat "$work/clock.log" >&2
        fail "clock exit code $status"
    fi
}

# The outer frame's top-left corner: the client's position less the frame the window manager
# put around it.
frame_position() {
    local x y extents
    x=$(xwininfo -id "$1" | awk '/Absolute upper-left X:/ {print $4}')
    y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y:/ {print $4}')
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r left _ top _ <<<"$extents"
    echo "$((x - left)),$((y - top))"
}

stored_position() {
    awk -F= '/^\[/ {section=$0} section=="[Form]" && $1=="Left" {l=$2} \
        section=="[Form]" && $1=="Top" {t=$2} END {print l "," t}' "$work/app/Pavrelo.ini"
}

# Gives the window the focus with a click on its current-time panel, as a person would, and
# types the keys.
press() {
    xdotool mousemove --window "$1" 150 120 click 1
    sleep 0.3
    xdotool key --clearmodifiers "$2"
}

client_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

# How many pixels of the window show exactly this colour.
colour_pixels() {
    import -window "$1" "$work/shot.png"
    convert "$work/shot.png" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info:
}

# Waits up to the given seconds until more than so many pixels of the window show the colour.
# A slow start (a sanitizer build, a busy machine) may put the launch into the next minute, so
# the phases are awaited rather than timed.
wait_colour() {
    local window=$1 colour=$2 least=$3 seconds=$4
    for _ in $(seq "$seconds"); do
        (( $(colour_pixels "$window" "$colour") > least )) && return 0
        sleep 1
    done
    return 1
}

# ---- title and client size for several panel settings
declare -A heights
for panels in "stentime=1\ncurtime=1\npsttime=1" "stentime=0\ncurtime=1\npsttime=1" \
    "stentime=0\ncurtime=0\npsttime=1"; do
    start_clock "[Option]\n$panels\n" "2026-12-15 10:00:00"
    [[ $(xdotool getwindowname "$window") == "Pavrelo" ]] || fail "title"
    size=$(client_size "$window")
    [[ ${size%x*} -eq 286 ]] || fail "width $size"
    heights[$panels]=${size#*x}
    stop_clock
done
all=${heights["stentime=1\ncurtime=1\npsttime=1"]}
two=${heights["stentime=0\ncurtime=1\npsttime=1"]}
one=${heights["stentime=0\ncurtime=0\npsttime=1"]}
(( all - two == 81 && two - one == 96 )) || fail "heights $all $two $one"
pass "title Pavrelo, client 286 wide, panels 273/192/96 high below the menu bar"

# ---- the span display's colour through the alert phases
start_clock "[Option]\nlimith=0\nlimitm=10\nwarning=1\nwarnyllw=10\nwarnred=5\n" "2026-12-15 10:00:00"
wait_colour "$window" "rgb(224,192,0)" 200 10 || fail "no dark yellow span"
stop_clock
start_clock "[Option]\nlimith=0\nlimitm=5\nwarning=1\nwarnyllw=5\nwarnred=5\n" "2026-12-15 10:00:00"
wait_colour "$window" "rgb(255,0,0)" 200 10 || fail "no red span"
stop_clock
start_clock "[Option]\nlimith=0\nlimitm=1\n" "2026-12-15 10:00:58"
wait_colour "$window" "rgb(255,200,200)" 5000 75 || fail "no pink overtime panel"
stop_clock
pass "span display dark yellow, red, then a pink panel in overtime"

# ---- folded into the tray, the warning balloon rises
start_clock "[Option]\nlimith=0\nlimitm=11\nwarning=1\nwarnyllw=10\nwarnred=5\n" "2026-12-15 10:00:45"
press "$window" ctrl+i
sleep 1
if main_window >/dev/null; then fail "the window stays shown after folding"; fi
tray=$(wait_window 1 40 20) || fail "no tray icon"
# Qt draws the balloon as a window of its own beside the tray when no notification service runs.
balloon=$(wait_window 100 285 90) || fail "no warning balloon while folded"
import -window root "$work/balloon.png"
wait_colour "$tray" "rgb(224,192,0)" 20 10 || fail "tray icon not yellow"
pass "tray icon shown and yellow when folded, warning balloon rose"

# ---- a second start, then closing through the window manager
stop_clock
start_clock "[Form]\nLeft=40\nTop=60\n[Option]\nlimith=2\n" "2026-12-15 10:00:00"
status=0
env LD_PRELOAD="$faketime_lib" FAKETIME="@2026-12-15 10:00:05" "$work/app/pavrelo" \
    >/dev/null 2>&1 || status=$?
[[ $status -eq 255 ]] || fail "second start exit code $status"
[[ $(windows 286 286 | wc -l) -eq 1 ]] || fail "more than one window"
press "$window" alt+F4
await_exit
entries=$(grep -c '=' "$work/app/Pavrelo.ini")
[[ $entries -eq 16 ]] || fail "$entries entries saved"
grep -q '^limith=2$' "$work/app/Pavrelo.ini" || fail "limit not kept"
grep -q '^\[Form\]' "$work/app/Pavrelo.ini" || fail "no [Form] section"
pass "second start exits -1 leaving one window; closing saves the sixteen entries"

# ---- the window stays where it was over five closes and restarts, and a normal run is silent
start_clock "[Form]\nLeft=40\nTop=60\n[Option]\nlimith=2\n" "2026-12-15 10:00:00"
for run in 1 2 3 4 5; do
    # The window manager frames the window a moment after it is mapped.
    for _ in $(seq 50); do
        [[ $(frame_position "$window") == "40,60" ]] && break
        sleep 0.1
    done
    [[ $(frame_position "$window") == "40,60" ]] || fail "run $run: frame at $(frame_position "$window")"
    press "$window" alt+F4
    await_exit
    [[ $(stored_position) == "40,60" ]] || fail "run $run: stored $(stored_position)"
    if [[ -s "$work/clock.log" ]]; then
        cat "$work/clock.log" >&2
        fail "run $run printed output"
    fi
    if (( run < 5 )); then
        start_clock - "2026-12-15 10:00:00"
    fi
done
pass "five closes and restarts keep the frame at 40,60 and print nothing"
echo "5 passed, 0 failed"
