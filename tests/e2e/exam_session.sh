#!/usr/bin/env bash
# Runs the built program in a real X session with a session bus and sets up an examination from
# the outside: details and allowances by later starts, the finishes on the bus, F8 opening the
# exam window, a stop that survives the clock being killed, resumed afterwards with the end moved
# on, the next day's start a plain period with the details kept for a sitting to take up, and
# several papers from a file, one stopped on its own, kept through a kill.
# Usage: exam_session.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/clock_session.sh"
source "$(dirname "$0")/bus_session.sh"

property() {
    gdbus call --session --dest org.pavrelo.Pavrelo --object-path /org/pavrelo/Pavrelo \
        --method org.freedesktop.DBus.Properties.Get org.pavrelo.Pavrelo.Clock "$1"
}

# ---- details and allowances from the outside; their finishes on the bus
start_clock "[Option]\nlimith=1\nlimitm=0\n" "2026-12-15 10:00:00"
await_bus
[[ $(forward --subject 数学 --paper 第1部 --centre 12345 --allowances 25%,+15) == 255 ]] ||
    fail "details refused: $(cat "$work/refused.txt")"
finishes=$(property Finishes)
[[ "$finishes" == *"('25%', '2026-12-15T11:15:00')"*"('+15', '2026-12-15T11:15:00')"* ]] ||
    fail "finishes $finishes"
grep -q '^Subject=数学$' "$work/app/Pavrelo.ini" || fail "details not recorded"
pass "details and allowances taken from a later start; finishes $finishes"

# ---- F8 opens the exam window and closes it
press "$window" F8
for _ in $(seq 50); do
    exam_window=$(xdotool search --name '^試験$' 2>/dev/null | head -n1) && break
    sleep 0.1
done
[[ -n "${exam_window:-}" ]] || fail "no exam window after F8"
xdotool windowactivate --sync "$exam_window" key --clearmodifiers F8
for _ in $(seq 50); do
    xwininfo -id "$exam_window" 2>/dev/null | grep -q IsViewable || break
    sleep 0.1
done
xwininfo -id "$exam_window" 2>/dev/null | grep -q IsViewable && fail "F8 leaves it open"
pass "F8 opens the exam window and closes it"

# ---- stopped, killed, started again: still stopped, then resumed with the end moved on
[[ $(forward --stop) == 255 ]] || fail "--stop refused: $(cat "$work/refused.txt")"
[[ $(property Stopped) == "(<true>,)" ]] || fail "not stopped: $(property Stopped)"
kill -KILL "$clock"
wait "$clock" 2>/dev/null || true
start_clock - "2026-12-15 10:05:00"
await_bus
[[ $(property Stopped) == "(<true>,)" ]] || fail "the stop did not survive: $(property Stopped)"
stood=$(property StoppedSeconds | grep -o '[0-9]*>' | tr -d '>')
((stood >= 280 && stood <= 310)) || fail "stood $stood s"
[[ $(forward --resume) == 255 ]] || fail "--resume refused: $(cat "$work/refused.txt")"
end=$(property EndTime | tr -d "(<>,)'")
[[ "$end" > "2026-12-15T11:04:00" && "$end" < "2026-12-15T11:06:00" ]] || fail "end $end"
stop_clock
pass "a stop survives the clock being killed; resumed after $stood s, the end is $end"

# ---- the next day: no finishes, the details kept; an allowance set makes that day's sitting
grep -q '^Date=2026-12-15$' "$work/app/Pavrelo.ini" || fail "the sitting is not dated"
start_clock - "2026-12-16 09:00:00"
await_bus
[[ $(property Finishes) == *"[]"* ]] || fail "the next day has finishes $(property Finishes)"
[[ $(property Stopped) == "(<false>,)" ]] || fail "the next day is stopped"
grep -q '^Subject=数学$' "$work/app/Pavrelo.ini" || fail "the last sitting's details are lost"
[[ $(forward --allowances +10) == 255 ]] || fail "allowance refused: $(cat "$work/refused.txt")"
finishes=$(property Finishes)
[[ "$finishes" == *"('+10', '2026-12-16T10:10:00')"* && "$finishes" != *"25%"* ]] ||
    fail "the new sitting's finishes $finishes"
grep -q '^Date=2026-12-16$' "$work/app/Pavrelo.ini" || fail "the new sitting is not dated"
stop_clock
pass "the next day's period is plain; an allowance set then makes its own sitting: $finishes"

# ---- several papers from a file named relative to a later start; one stops; a kill keeps them
start_clock - "2026-12-17 09:00:00"
await_bus
mkdir -p "$work/hall"
printf '科目,試験,時間,開始,延長\n数学,第1部,1:00,,25%%\n英語,第2部,1:30,09:30,\n' \
    >"$work/hall/papers.csv"
[[ $(forward --papers hall/papers.csv) == 255 ]] ||
    fail "papers refused: $(cat "$work/refused.txt")"
[[ $(forward --stop-paper 1) == 255 ]] || fail "--stop-paper refused: $(cat "$work/refused.txt")"
papers=$(property Papers)
[[ "$papers" == *"'stopped': <true>, 'subject': <'数学'>"*"'stopped': <false>, 'subject': <'英語'>"* ]] ||
    fail "papers $papers"
[[ "$papers" == *"'finish': <'2026-12-17T11:00:00'>"* ]] || fail "英語's finish in $papers"
[[ $(property EndTime) == *"2026-12-17T11:00:00"* ]] || fail "the main clock $(property EndTime)"
kill -KILL "$clock"
wait "$clock" 2>/dev/null || true
start_clock - "2026-12-17 09:10:00"
await_bus
again=$(property Papers)
[[ "$again" == *"'stopped': <true>, 'subject': <'数学'>"*"'stopped': <false>, 'subject': <'英語'>"* ]] ||
    fail "papers after the kill $again"
[[ "$again" == *"'finish': <'2026-12-17T11:00:00'>"*"'start': <'2026-12-17T09:30:00'>"* ]] ||
    fail "英語 after the kill $again"
[[ $(property EndTime) == *"2026-12-17T11:00:00"* ]] || fail "the main clock $(property EndTime)"
stop_clock
pass "two papers sat from a file, one stopped, every finish kept through a kill"
echo "5 passed, 0 failed"
