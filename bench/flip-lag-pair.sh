# Sourced by the flip-lag scripts after bench-session.sh: start_beside_baseline starts the
# baseline once the clock has been started and finds both windows, side by side;
# watch_flip_lag SECONDS prints how late each turned its seconds, the clock's line first.

# The window once it is mapped.
window_of() {
    for _ in $(seq 100); do
        if xwininfo -name "$1" 2>/dev/null | grep -q IsViewable; then
            xwininfo -name "$1" | awk '/Window id:/ {print $4}'
            return 0
        fi
        sleep 0.1
    done
    return 1
}

start_beside_baseline() {
    build/bench/bench/pavrelo_baseline >/dev/null 2>&1 &
    pids+=($!)
    clock_window=$(window_of Pavrelo)
    base_window=$(window_of Baseline)
    # Side by side: a covered window is not repainted, and X reports no damage for it.
    xdotool windowmove "$base_window" 500 0
}

watch_flip_lag() {
    local seconds=$1 watcher
    build/bench/bench/flip_lag "$clock_window" "$seconds" >"$work/clock.lag" &
    watcher=$!
    build/bench/bench/flip_lag "$base_window" "$seconds" >"$work/base.lag" || true
    wait "$watcher" || true
    echo "clock:    $(cat "$work/clock.lag")"
    echo "baseline: $(cat "$work/base.lag")"
}
