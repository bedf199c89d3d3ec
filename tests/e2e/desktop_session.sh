#!/usr/bin/env bash
# Runs the built program in a real X session (Xvfb, openbox, a tray host) and checks from the
# outside what a person would see. Usage: desktop_session.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/clock_session.sh"

# ---- the session
source "$(dirname "$0")/../../scripts/xvfb-display.sh"
start_xvfb "$work"
start_window_manager
trayer --edge top --align right --widthtype request --height 24 >"$work/trayer.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    xdotool search --onlyvisible --classname trayer >/dev/null 2>&1 && break
    sleep 0.1
done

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
# Repaints go to the server with the request, not through memory shared with it.
if grep -E ' rw-s .*(/memfd:|/SYSV)' "/proc/$clock/maps"; then fail "memory shared with X"; fi
stop_clock
pass "span display dark yellow, red, then a pink panel in overtime, drawn without shared memory"

# ---- folded into the tray, the warning balloon rises
start_clock "[Option]\nlimith=0\nlimitm=11\nwarning=1\nwarnyllw=10\nwarnred=5\n" "2026-12-15 10:00:45"
press "$window" ctrl+i
for _ in $(seq 50); do
    main_window >/dev/null || break
    sleep 0.1
done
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

# ---- a position off every screen brings the whole frame onto the nearest one
start_clock "[Form]\nLeft=5000\nTop=3000\n[Option]\nlimith=2\n" "2026-12-15 10:00:00"
# Brought onto the screen, the frame ends in its bottom right-hand corner, once the window
# manager has told the frame it draws.
for _ in $(seq 100); do
    read -r x y width height <<<"$(frame_geometry "$window")"
    ((x + width == 1024 && y + height == 768)) && break
    sleep 0.1
done
((x >= 0 && y >= 0 && x + width == 1024 && y + height == 768)) ||
    fail "frame ${width}x$height at $x,$y on a 1024x768 screen"
press "$window" alt+F4
await_exit
[[ $(stored_position) == "$x,$y" ]] || fail "frame at $x,$y stored as $(stored_position)"
pass "a position off the screen puts the whole frame in its corner, and is stored from there"
echo "6 passed, 0 failed"
