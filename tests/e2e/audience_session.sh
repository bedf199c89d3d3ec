#!/usr/bin/env bash
# Runs the built program on two monitors (the X.Org dummy driver split by RandR, openbox) and
# checks the audience display from the outside: F11 opens it covering the other monitor, its
# looks follow the alert phases with a flash at the end, Escape closes it, and the next start
# remembers its screen. Usage: audience_session.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/clock_session.sh"

# ---- the session
source "$(dirname "$0")/../../scripts/dual-monitor-display.sh"
start_dual_display "$work" || fail "no two-monitor display"
start_window_manager

# The outer geometry of a window as WIDTHxHEIGHT+X+Y.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}'
}

# Waits up to the given seconds until the screen's pixel at X,Y shows the colour (#RRGGBB),
# looking as often as the screen can be read: a flash is over in two seconds.
wait_pixel() {
    local colour=$1 x=$2 y=$3 seconds=$4
    local end=$((SECONDS + seconds))
    while ((SECONDS <= end)); do
        import -window root -crop "1x1+$x+$y" -depth 8 txt:- 2>/dev/null | grep -qi "$colour" &&
            return 0
    done
    return 1
}

# Keeps a screenshot of the display as NAME.png and checks its contrast as the room reads it:
# the span's digits at 7:1 at least against the field, the end and current line at 4.5:1.
check_contrast() {
    local name=$1
    import -window root -crop 1024x768+1024+0 +repage "$work/$name.png"
    python3 "$(dirname "$0")/contrast.py" "$work/$name.png" 800x200+112+284 7 ||
        fail "$name: the span reads below 7:1"
    python3 "$(dirname "$0")/contrast.py" "$work/$name.png" 1000x44+12+716 4.5 ||
        fail "$name: the lines beneath read below 4.5:1"
}

# Opens the display with F11 in the main window and prints its window.
open_audience() {
    press "$window" F11
    wait_window 1024 1024 10 || fail "no audience display after F11"
}

# ---- F11 on the left monitor opens it on the right one, and its looks follow the phases
# A wall clock ten times the real rate takes the period's three minutes through yellow (one
# minute before the end), red and the end in about twenty seconds.
start_clock "[Form]\nLeft=40\nTop=60\n[Option]\nlimith=0\nlimitm=3\nwarning=1\nwarnyllw=2\nwarnred=1\n" \
    "2026-12-15 10:00:45 x10"
audience=$(open_audience)
for _ in $(seq 30); do
    [[ $(geometry "$audience") == "1024x768+1024+0" ]] && break
    sleep 0.1
done
[[ $(geometry "$audience") == "1024x768+1024+0" ]] || fail "display at $(geometry "$audience")"
check_contrast audience
pass "F11 opens the display covering the right monitor exactly"

# The dark theme: the phases colour the digits on black, the overtime the field.
wait_colour "$audience" "rgb(255,214,0)" 5000 20 || fail "no yellow span"
check_contrast audience-yellow
wait_colour "$audience" "rgb(255,105,105)" 5000 20 || fail "no red span"
check_contrast audience-red
# The flash swaps the overtime's field and digits: a white screen with deep red texts.
wait_pixel "#FFFFFF" 1034 10 20 || fail "no flash at the end"
wait_colour "$audience" "rgb(120,0,30)" 400000 10 || fail "no deep red overtime after the flash"
check_contrast audience-end
pass "span yellow, red, a flash at the end, then the overtime, each at its contrast"

# ---- Escape closes it; the screen it was on is remembered for the next start
click_to_focus "$audience" 500 300
xdotool key --clearmodifiers Escape
for _ in $(seq 30); do
    [[ -z $(windows 1024 1024) ]] && break
    sleep 0.1
done
[[ -z $(windows 1024 1024) ]] || fail "Escape leaves the display open"
main_window >/dev/null || fail "the main window went with the display"
stop_clock
grep -q '^Screen=RIGHT$' "$work/app/Pavrelo.ini" || fail "screen not remembered"
[[ $(grep -c '=' "$work/app/Pavrelo.ini") -eq 17 ]] || fail "not the sixteen entries and one more"
pass "Escape closes the display and the settings remember its screen"

# Without the memory the display would go to the monitor the main window is not on.
sed -i 's/^Left=40$/Left=1100/' "$work/app/Pavrelo.ini"
start_clock - "2026-12-15 10:00:00" --audience
audience=$(wait_window 1024 1024 10) || fail "no audience display with --audience"
for _ in $(seq 30); do
    [[ $(geometry "$audience") == "1024x768+1024+0" ]] && break
    sleep 0.1
done
[[ $(geometry "$audience") == "1024x768+1024+0" ]] || fail "remembered screen not used: $(geometry "$audience")"
stop_clock
pass "the next start, with --audience, opens it on the remembered screen beside the main window"
echo "4 passed, 0 failed"
