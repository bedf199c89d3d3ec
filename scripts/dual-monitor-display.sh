# Sourced by scripts that need a private X display with two monitors side by side. Xvfb offers
# only one, so this runs the X.Org server on its dummy video driver with one 2048x768 screen and
# splits it with RandR into LEFT (1024x768+0+0) and RIGHT (1024x768+1024+0), which Qt reports as
# two screens. start_dual_display WORKDIR starts it on a free display number, exports DISPLAY,
# and adds its pid to the caller's pids array; on failure it prints the server log and returns 1.
start_dual_display() {
    local work=$1
    write_dual_display_config "$work/xorg.conf"
    # An empty directory of our own, so that no snippet in /etc/X11/xorg.conf.d applies.
    mkdir -p "$work/xorg.conf.d"
    rm -f "$work/display"
    # The server itself rather than the Xorg wrapper: a setuid wrapper would refuse a normal user
    # and absolute -config paths. A seat other than seat0 keeps it off the consoles, the input
    # devices and the graphics cards, and without the system bus it cannot take over the login
    # session of whoever runs the tests.
    env DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/no-system-bus" \
        /usr/lib/xorg/Xorg -displayfd 3 -config "$work/xorg.conf" \
        -configdir "$work/xorg.conf.d" -logfile "$work/xorg.log" -seat seat-test \
        -nolisten tcp -noreset 3>"$work/display" >"$work/xorg.out" 2>&1 &
    local server=$!
    pids+=("$server")
    for _ in $(seq 200); do
        [[ -s "$work/display" ]] && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    if [[ ! -s "$work/display" ]]; then
        dual_display_failed "$work" "the X server did not start"
        return 1
    fi
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
    # LEFT takes the dummy output, which hides the output's own full-width monitor and makes LEFT
    # the primary screen. The sizes in millimetres make both monitors 96 dpi.
    if ! xrandr --output DUMMY0 --mode 2048x768 --pos 0x0 ||
        ! xrandr --setmonitor LEFT 1024/271x768/203+0+0 DUMMY0 >/dev/null ||
        ! xrandr --setmonitor RIGHT 1024/271x768/203+1024+0 none >/dev/null; then
        dual_display_failed "$work" "xrandr could not set up the monitors"
        return 1
    fi
    local monitors
    if ! monitors=$(xrandr --listmonitors) || [[ $(head -n1 <<<"$monitors") != "Monitors: 2" ]]; then
        echo "$monitors" >&2
        dual_display_failed "$work" "not two monitors"
        return 1
    fi
}

# The dummy driver with memory for the whole 2048x768 desktop at 32 bits a pixel (its default
# holds less) and a mode of that size; no input devices.
write_dual_display_config() {
    cat >"$1" <<'EOF'
Section "Device"
    Identifier "card"
    Driver "dummy"
    VideoRam 8192
EndSection

Section "Monitor"
    Identifier "monitor"
    HorizSync 30.0-80.0
    VertRefresh 50.0-75.0
    Modeline "2048x768" 128.22 2048 2152 2368 2688 768 769 772 795 -HSync +VSync
EndSection

Section "Screen"
    Identifier "screen"
    Device "card"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 2048 768
        Modes "2048x768"
    EndSubSection
EndSection
EOF
}

dual_display_failed() {
    echo "dual-monitor display: $2" >&2
    cat "$1/xorg.out" "$1/xorg.log" >&2 2>/dev/null || true
}
