#!/usr/bin/env bash
# Runs the built program in a real X session with a session bus and runs a programme of periods
# from the outside: loaded and moved on by later starts, read by --status and on the bus, F9
# opening its window, a clock killed in the middle coming back on the same item with the same
# start and offsets, and the journal those sources wrote, read after a kill; then the operator's
# console opened by F12, by a later start's --console and by the desktop entry's action, its +1分
# moving the end. Usage: programme_session.sh PROGRAM DESKTOP_ENTRY
set -euo pipefail
source "$(dirname "$0")/clock_session.sh"
source "$(dirname "$0")/bus_session.sh"

property() {
    dbus-send --session --print-reply=literal --dest=org.pavrelo.Pavrelo /org/pavrelo/Pavrelo \
        org.freedesktop.DBus.Properties.Get string:org.pavrelo.Pavrelo.Clock "string:$1" |
        awk '{print $NF}'
}

# ---- load and move on from the outside; a relative path is the caller's
printf '%s\n' 'タイトル,時間,開始,メモ' '開会,0:05,,挨拶' '基調講演,0:30,,' '質疑応答,0:10,linked,' \
    >"$work/day.csv"
start_clock "[Option]\nlimith=1\nlimitm=0\n" "2026-12-15 10:00:00"
await_bus
[[ $(forward --programme day.csv) == 255 ]] || fail "--programme refused: $(cat "$work/refused.txt")"
[[ $(property ItemCount) == 3 && $(property ItemIndex) == -1 ]] || fail "programme not loaded"
[[ $(forward --next) == 255 && $(forward --next) == 255 ]] || fail "--next refused"
status=$(later --status)
[[ "$status" == *" 2/3 基調講演" ]] || fail "status '$status'"
grep -q '^Item=2$' "$work/app/Pavrelo.ini" || fail "the running item is not recorded"
pass "a later start loads and moves on the programme; --status says '$status'"

# The second item began moments after the first, some five minutes before its planned start.
item_offset=$(property ItemOffsetSeconds)
((item_offset >= -300 && item_offset < -240)) || fail "item offset $item_offset"
[[ $(property OffsetSeconds) == "$item_offset" ]] || fail "offset $(property OffsetSeconds)"
pass "the bus says the running item started ${item_offset#-} s early and the programme ends as early"

[[ $(forward --item 4) == 2 ]] || fail "--item 4 taken"
grep -q 'from 1 to 3' "$work/refused.txt" || fail "refusal: $(cat "$work/refused.txt")"
[[ $(property ItemIndex) == 1 ]] || fail "a refused move moved"
pass "a move to an item the programme lacks is refused and changes nothing"

# ---- F9 opens the programme window and closes it; the main window stays as it is
main_size=$(client_size "$window")
press "$window" F9
for _ in $(seq 50); do
    programme_window=$(xdotool search --name '^進行表' 2>/dev/null | head -n1) && break
    sleep 0.1
done
[[ -n "${programme_window:-}" ]] || fail "no programme window after F9"
# The name can be set before the window is mapped; X has no image of it until then.
for _ in $(seq 50); do
    xwininfo -id "$programme_window" 2>/dev/null | grep -q IsViewable && break
    sleep 0.1
done
for _ in $(seq 20); do
    import -window "$programme_window" "$work/programme-window.png" 2>/dev/null && break
    sleep 0.1
done
[[ -s "$work/programme-window.png" ]] || fail "the programme window cannot be captured"
xdotool windowactivate --sync "$programme_window" key --clearmodifiers F9
for _ in $(seq 50); do
    xwininfo -id "$programme_window" 2>/dev/null | grep -q IsViewable || break
    sleep 0.1
done
xwininfo -id "$programme_window" 2>/dev/null | grep -q IsViewable && fail "F9 leaves it open"
[[ $(client_size "$window") == "$main_size" ]] || fail "the main window changed"
pass "F9 opens the programme window and closes it"

# ---- killed in the middle, the clock comes back on the same item, start and offsets
end=$(property EndTime)
offset=$(property OffsetSeconds)
item_offset=$(property ItemOffsetSeconds)
kill -KILL "$clock"
wait "$clock" 2>/dev/null || true
start_clock - "2026-12-15 10:02:00"
await_bus
[[ $(property ItemIndex) == 1 ]] || fail "back on item $(property ItemIndex)"
[[ $(property EndTime) == "$end" ]] || fail "end $(property EndTime), was $end"
[[ $(property OffsetSeconds) == "$offset" ]] || fail "offset $(property OffsetSeconds), was $offset"
[[ $(property ItemOffsetSeconds) == "$item_offset" ]] ||
    fail "item offset $(property ItemOffsetSeconds), was $item_offset"
[[ $(later --status) == *" 2/3 基調講演" ]] || fail "status after the restart"
stop_clock
grep -q '^limitm=30$' "$work/app/Pavrelo.ini" || fail "the settings are not the item's"
pass "killed and started again, the clock is on the same item, ending $end, offset $offset"

# ---- the journal: each source's entries on the disk as they happen, a kill losing none
journal="$work/app/journal/2026-12-15.log"
start_clock - "2026-12-15 10:05:00"
await_bus
[[ $(forward --note "受験者が 10:05 に入室" --message まとめてください) == 255 ]] ||
    fail "--note refused: $(cat "$work/refused.txt")"
[[ $(forward --note $'a\e[2J') == 2 ]] || fail "a note with an escape taken"
dbus-send --session --print-reply --dest=org.pavrelo.Pavrelo /org/pavrelo/Pavrelo \
    org.pavrelo.Pavrelo.Clock.AddNote string:"避難 開始" >/dev/null || fail "AddNote refused"
for _ in $(seq 50); do
    grep -qF $'\trequest\tbus\targs=\tcall=AddNote' "$journal" 2>/dev/null && break
    sleep 0.1
done
kill -KILL "$clock"
wait "$clock" 2>/dev/null || true
for line in $'\tperiod\tlaunch\t' \
    $'\titem-start\tcommand-line\t' \
    $'\trequest\tcommand-line\targs=--next' \
    $'\tnote\tcommand-line\ttext=受験者が 10:05 に入室' \
    $'\tmessage\tcommand-line\tflash=0\ttext=まとめてください' \
    $'\trequest\tcommand-line\targs=--note "受験者が 10:05 に入室" --message まとめてください\tcall=Apply' \
    $'\trefused=--note takes no control characters' \
    $'\tnote\tbus\ttext=避難 開始' \
    $'\trequest\tbus\targs=\tcall=AddNote'; do
    grep -qF "$line" "$journal" || fail "no '${line//$'\t'/ }' in the journal: $(cat "$journal")"
done
[[ $(grep -c $'^2026-12-15T10:0[0-9]:[0-9][0-9]\t\(yes\|no\|unknown\)\t' "$journal") == \
    $(wc -l <"$journal") ]] || fail "a line of the journal out of form: $(cat "$journal")"
[[ $(stat -c %a "$work/app/journal") == 700 && $(stat -c %a "$journal") == 600 ]] ||
    fail "the journal is readable by others"
pass "the journal holds the launch, the later starts, the note and the bus's note after a kill"

# ---- the operator's console: F12, a later start's --console and the desktop entry's action
desktop_entry=$2
console_window() { xdotool search --onlyvisible --name '^操作パネル$' 2>/dev/null | head -n1; }
await_console() {
    for _ in $(seq 100); do
        console=$(console_window) && [[ -n "$console" ]] && return 0
        sleep 0.1
    done
    fail "no console after $1"
}
await_console_closed() {
    for _ in $(seq 50); do
        [[ -z "$(console_window)" ]] && return 0
        sleep 0.1
    done
    fail "$1 leaves the console open"
}
start_clock "[Option]\nlimith=1\nlimitm=0\n" "2026-12-15 10:00:00"
await_bus
main_size=$(client_size "$window")
press "$window" F12
await_console F12
xdotool windowactivate --sync "$console" key --clearmodifiers Escape
await_console_closed Escape
[[ $(forward --console) == 255 ]] || fail "--console refused: $(cat "$work/refused.txt")"
await_console "a later start's --console"
xdotool windowactivate --sync "$console" key --clearmodifiers F12
await_console_closed F12
action=$(awk '/^\[Desktop Action console\]$/ {on = 1; next} /^\[/ {on = 0}
              on && sub(/^Exec=/, "") {print}' "$desktop_entry")
[[ "$action" == "pavrelo --console" ]] || fail "the desktop action runs '$action'"
read -r -a command <<<"$action"
(cd "$work" && PATH="$work/app:$PATH" "${command[@]}") || [[ $? == 255 ]] ||
    fail "the desktop action failed"
await_console "the desktop action"
[[ $(client_size "$window") == "$main_size" ]] || fail "the main window changed"
pass "the console opens by F12, by --console and by the desktop action '$action'; F12 and Escape close it"

# The keyboard starts on 今すぐ開始; past 停止 (再開 is off while the clock runs) and −1分 it
# comes to +1分, which the space bar presses.
end=$(property EndTime)
xdotool windowactivate --sync "$console" key --clearmodifiers Tab Tab Tab space
for _ in $(seq 50); do
    [[ $(property EndTime) != "$end" ]] && break
    sleep 0.1
done
moved=$(property EndTime)
[[ "$moved" == 2026-12-15T11:01:00 ]] || fail "the end $moved, was $end"
stop_clock
grep -q '^limitm=1$' "$work/app/Pavrelo.ini" || fail "the limit saved is not 1:01"
pass "+1分 in the console moves the end from $end to $moved, seen on the bus"
echo "8 passed, 0 failed"
