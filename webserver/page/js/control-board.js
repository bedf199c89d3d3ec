// The clock's state on the operator's page: its texts and look, and the span running on from
// the state's anchor at the clock's own time, as on the view page.

import { checkClockTime, checkWallClock, clockNow, knowsClock } from "./clock.js";
import { formatSpan, label, setText } from "./view.js";

const kTickLateMs = 4;
const kLooks = ["normal", "waiting", "yellow", "red", "overtime"];
const kServerStates = { off: "停止", listening: "受付中", refused: "受け付けられません" };
const kLostNoticeMs = 3000;

export const board = {};
for (const id of [
    "refusal", "lost", "panel", "itemTitle", "caption", "stopped", "span", "endLine", "endWord",
    "end", "nextItem", "offset", "message", "audienceState", "serverState", "answer",
    "stopResume",
]) {
    board[id] = document.getElementById(id);
}

let status = null;
let tickTimer = 0;
let lostTimer = 0;

export function currentStatus() {
    return status;
}

export function takeStatus(next) {
    checkClockTime(next.clockMs);
    status = next;
    document.body.className = kLooks.includes(next.style) ? next.style : "normal";
    setText(board.caption, next.caption || "");
    board.stopped.hidden = !next.stopped;
    setText(board.stopResume, next.stopped ? "再開" : "停止");
    showEnd();
    showItem(next.item);
    const message = next.message && next.message.text ? next.message : null;
    setText(board.message, message ? message.text + (message.flash ? "（点滅）" : "") : "");
    board.message.hidden = !message;
    setText(board.audienceState, `観客用表示: ${next.audience ? "表示中" : "閉じています"}`);
    setText(board.serverState, `サーバー: ${kServerStates[next.webServer] || "?"}`);
    tick();
}

// The end comes with its seconds when it is not on a whole minute, as a start "now" leaves it.
function showEnd() {
    const end = status.end || "";
    setText(board.endWord, label(status, "end"));
    setText(board.end, end);
    board.endLine.hidden = !end;
}

function showItem(item) {
    const title = item && item.title ? `${item.index}/${item.count} ${item.title}` : "";
    setText(board.itemTitle, title);
    board.itemTitle.hidden = !title;
    const next = item && item.next ? `${label(status, "next")} ${item.next}` : "";
    setText(board.nextItem, next);
    board.nextItem.hidden = !next;
    // How late this item started, and when the whole programme will end.
    const offset = item ? [item.itemOffset, item.programmeEnd].filter(Boolean).join("　") : "";
    setText(board.offset, offset);
    board.offset.hidden = !offset;
}

export function tick() {
    clearTimeout(tickTimer);
    if (!status) {
        return;
    }
    checkWallClock();
    const now = clockNow(status.anchorMs);
    const second = Math.floor(now / 1000);
    const passed = Math.max(0, second - Math.floor(status.anchorMs / 1000));
    const [seconds, step] = status.showsElapsed
        ? [status.elapsedSeconds, status.elapsedStep]
        : [status.remainingSeconds, status.remainingStep];
    setText(board.span, formatSpan(Math.max(0, seconds + step * passed)));
    if (knowsClock()) {
        tickTimer = setTimeout(tick, 1000 - (((now % 1000) + 1000) % 1000) + kTickLateMs);
    }
}

export function showRefusal(text) {
    setText(board.refusal, text);
    board.refusal.hidden = false;
    board.panel.hidden = true;
    board.lost.hidden = true;
    clearTimeout(lostTimer);
}

export function showReached(reached) {
    clearTimeout(lostTimer);
    lostTimer = 0;
    if (reached) {
        board.lost.hidden = true;
    } else if (board.lost.hidden && board.refusal.hidden) {
        lostTimer = setTimeout(() => {
            board.lost.hidden = false;
        }, kLostNoticeMs);
    }
}

// What became of the last button: nothing shown when it was done.
export function showAnswer(text) {
    setText(board.answer, text);
    board.answer.hidden = !text;
}
