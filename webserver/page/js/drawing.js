// The clock's state on the page: its texts, its looks and flashes, and the seconds running on
// from the state's anchor at the clock's own time.

import { checkClockTime, checkWallClock, clockNow, knowsClock } from "./clock.js";
import { fit } from "./fitting.js";
import { formatClock, formatSpan, label, setText, view } from "./view.js";

// Drawn just after each of the clock's seconds begins, so that a timer a hair early does not
// draw the second before.
const kTickLateMs = 4;
// As on the audience display: inverted and back three times, about two seconds in all.
const kFlashStepMs = 333;
const kFlashSteps = 6;
const kStyles = ["normal", "waiting", "yellow", "red", "overtime"];

let status = null;
let layoutKey = "";
let lastFlash = 0;
let flashStep = 0;
let flashTimer = 0;
let inverted = false;
let messageFlashFrom = null;
let tickTimer = 0;
let spanShape = "";

export function currentStatus() {
    return status;
}

// The first state of a connection only tells where the count stands.
export function takeStatus(next, firstOfConnection) {
    const flashes = !firstOfConnection && next.flash > lastFlash;
    lastFlash = next.flash;
    checkClockTime(next.clockMs);
    const message = next.message && next.message.text ? next.message : null;
    const before = status && status.message;
    if (!message || !message.flash || !before || !before.flash || before.text !== message.text) {
        messageFlashFrom = null;
    }
    status = next;
    showTexts();
    if (flashes) {
        flash();
    } else {
        paintLooks();
    }
    const key = JSON.stringify([next.exam, next.item, message && message.text, next.end,
        next.start, next.twelveHour, next.labels]);
    if (key !== layoutKey) {
        layoutKey = key;
        fit(status);
    }
    tick();
}

function showTexts() {
    const exam = status.exam;
    setText(view.caption, (status.overtime ? label(status, "overtime") : status.caption) || "");
    view.stopped.hidden = !status.stopped;
    setText(view.endWord, label(status, "end"));
    setText(view.end, status.end || "");
    view.endLine.hidden = !status.end || !!exam;
    setText(view.currentWord, label(status, "current"));
    showProgramme(exam ? null : status.item);
    showMessage();
    showExam(exam);
}

function showProgramme(item) {
    const title = item ? item.title || "" : "";
    const beneath = [];
    if (item && item.next) {
        beneath.push(`${label(status, "next")} ${item.next}`);
    }
    // How late this item started and when the programme will end, each while not on time.
    if (item && item.itemOffsetSeconds) {
        beneath.push(item.itemOffset);
    }
    if (item && item.offsetSeconds) {
        beneath.push(item.programmeEnd);
    }
    setText(view.itemTitle, title);
    setText(view.nextItem, beneath.join("　"));
    view.itemTitle.hidden = !title;
    view.nextItem.hidden = beneath.length === 0;
}

function showMessage() {
    const text = status.message && status.message.text ? status.message.text : "";
    setText(view.message, text);
    view.message.hidden = !text;
}

function showExam(exam) {
    view.examTitles.hidden = !exam;
    view.examTimes.hidden = !exam;
    view.syncNotice.hidden = !exam || !exam.unsynchronised;
    if (!exam) {
        return;
    }
    setText(view.examSubject, exam.subject || "");
    setText(view.examPaper, exam.paper || "");
    setText(view.examCentre, exam.centre ? `${label(status, "centre")} ${exam.centre}` : "");
    view.examSubject.hidden = !exam.subject;
    view.examPaper.hidden = !exam.paper;
    view.examCentre.hidden = !exam.centre;
}

function paintLooks() {
    const classes = [kStyles.includes(status.style) ? status.style : "normal"];
    if (status.theme === "light") {
        classes.push("light");
    }
    if (status.exam) {
        classes.push("exam");
    }
    if (inverted) {
        classes.push("inverted");
    }
    document.body.className = classes.join(" ");
}

function flash() {
    clearTimeout(flashTimer);
    flashStep = 0;
    inverted = true;
    paintLooks();
    flashTimer = setTimeout(flashOn, kFlashStepMs);
}

function flashOn() {
    ++flashStep;
    inverted = flashStep < kFlashSteps && flashStep % 2 === 0;
    paintLooks();
    if (flashStep < kFlashSteps) {
        flashTimer = setTimeout(flashOn, kFlashStepMs);
    }
}

function spanAt(seconds, step, passed) {
    return Math.max(0, seconds + step * passed);
}

function draw(now) {
    const second = Math.floor(now / 1000);
    // The status is the truth for its own second, even a hair ahead of the learnt offset.
    const passed = Math.max(0, second - Math.floor(status.anchorMs / 1000));
    const seconds = status.showsElapsed
        ? spanAt(status.elapsedSeconds, status.elapsedStep, passed)
        : spanAt(status.remainingSeconds, status.remainingStep, passed);
    setText(view.span, formatSpan(seconds, status.overtime));
    // The span grows into the width that fewer digits leave it.
    const shape = view.span.textContent.replace(/[0-9]/g, "0");
    if (shape !== spanShape) {
        spanShape = shape;
        fit(status);
    }
    setText(view.current, formatClock(status, second * 1000));
    const flashing = !view.message.hidden && status.message.flash;
    if (flashing && messageFlashFrom === null) {
        messageFlashFrom = second;
    }
    // A flashing message starts filled, so that it is seen at once, and is framed between.
    view.message.classList.toggle("framed", flashing && (second - messageFlashFrom) % 2 === 1);
}

export function tick() {
    clearTimeout(tickTimer);
    tickTimer = 0;
    if (!status) {
        return;
    }
    checkWallClock();
    const now = clockNow(status.anchorMs);
    draw(now);
    if (knowsClock()) {
        const intoSecond = ((now % 1000) + 1000) % 1000;
        tickTimer = setTimeout(tick, 1000 - intoSecond + kTickLateMs);
    }
}
