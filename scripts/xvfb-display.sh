# Sourced by scripts that need a private X display. start_xvfb WORKDIR starts Xvfb on a free
# display number, exports DISPLAY, and adds its pid to the caller's pids array.
start_xvfb() {
    local work=$1
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        [[ -s "$work/display" ]] && break
        sleep 0.1
    done
    exec 3>&-
    export DISPLAY=":$(head -n1 "$work/display")"
}
