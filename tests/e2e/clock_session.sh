# Sourced by the end-to-end scripts, with the built program as the first argument: a scratch
# folder ($work) with a copy of the program in $work/app, ended processes and a removed folder on
# exit, a faked wall clock, and the helpers that start, find, drive and stop the clock in a real X
# session from the outside. The caller starts the display, then the window manager with
# start_window_manager.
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

# Starts openbox and waits until it has announced what it supports: it names itself on the root
# window before it lists its hints, and a loaded machine can take seconds over either.
start_window_manager() {
    openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 600); do
        xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && return 0
        sleep 0.1
    done
    fail "the window manager never took the screen: $(cat "$work/openbox.log")"
}

mkdir "$work/app"
cp "$program" "$work/app/pavrelo"

# Starts the clock with the given settings (- keeps the file as the last run left it) at the
# given faked wall-clock time, with any further arguments as its options.
start_clock() {
    local settings=$1 at=$2
    shift 2
    [[ "$settings" == - ]] || printf '%b' "$settings" >"$work/app/Pavrelo.ini"
    env LD_PRELOAD="$faketime_lib" FAKETIME="@$at" "$work/app/pavrelo" "$@" >"$work/clock.log" 2>&1 &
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

# The frame the window manager put around the window, as X Y WIDTH HEIGHT: the window's ancestor
# that is a child of the root window.
frame_geometry() {
    local id=$1 tree
    while tree=$(xwininfo -tree -id "$id") &&
        ! grep -q 'Parent window id: .*(the root window)' <<<"$tree"; do
        id=$(awk '/Parent window id:/ {print $4}' <<<"$tree")
    done
    xwininfo -id "$id" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

stored_position() {
    awk -F= '/^\[/ {section=$0} section=="[Form]" && $1=="Left" {l=$2} \
        section=="[Form]" && $1=="Top" {t=$2} END {print l "," t}' "$work/app/Pavrelo.ini"
}

# Gives the window the focus with a click on its current-time panel, as a person would, and
# types the keys.
press() {
    click_to_focus "$1" 150 120
    xdotool key --clearmodifiers "$2"
}

# Clicks the window at X Y and waits until the keyboard focus has come to it.
click_to_focus() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    for _ in $(seq 50); do
        (($(xdotool getwindowfocus 2>/dev/null || echo 0) == $1)) && return 0
        sleep 0.1
    done
    fail "a click on window $1 did not give it the focus"
}

client_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

# How many pixels of the window show exactly this colour.
colour_pixels() {
    import -window "$1" "$work/shot.png"
    convert "$work/shot.png" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info:
}

# Waits up to the given seconds until more than so many pixels of the window show the colour,
# looking again after the pause (one second unless given).
# A slow start (a sanitizer build, a busy machine) may put the launch into the next minute, so
# the phases are awaited rather than timed.
wait_colour() {
    local window=$1 colour=$2 least=$3 seconds=$4 pause=${5:-1}
    local end=$((SECONDS + seconds))
    while ((SECONDS <= end)); do
        (( $(colour_pixels "$window" "$colour") > least )) && return 0
        sleep "$pause"
    done
    return 1
}
