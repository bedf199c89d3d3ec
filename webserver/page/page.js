// The clock's audience display in a browser: the clock sends its state when it changes, and the
// page runs the seconds on by itself from the clock's own time, learnt over the same socket.
"use strict";

(() => {
    // The clock's time: a few pings at connect, then one now and then; the answer with the
    // shortest round trip among the recent ones gives the offset, as NTP does.
    const kBurstPings = 4;
    const kPingEveryMs = 10000;
    const kSamplesKept = 6;
    // A ping unanswered this long means the connection is dead though not closed.
    const kPongWaitMs = 5000;
    // The monotonic clock and the wall clock drifting apart this much: the device slept, or
    // its clock was set. The offset is learnt again.
    const kWallJumpMs = 1000;
    // A state is sent at the clock's time it carries and arrives a little later; further apart
    // than this, the clock's wall clock was set.
    const kClockJumpMs = 1500;
    // Drawn just after each of the clock's seconds begins, so that a timer a hair early does
    // not draw the second before.
    const kTickLateMs = 4;
    const kRetryFirstMs = 500;
    const kRetryMostMs = 5000;
    const kLostNoticeMs = 3000;
    // As on the audience display: inverted and back three times, about two seconds in all.
    const kFlashStepMs = 333;
    const kFlashSteps = 6;

    // Sizes as shares of the screen, after the audience display's.
    const kWidthShare = 0.92;
    const kSpanHeightShare = 0.5;
    const kSpanHeightShareWithProgramme = 0.38;
    const kFilledShare = 0.9;
    const kCaptionShare = 0.2;
    const kLineShare = 0.16;
    // Of the screen's shorter side, so that a phone's texts stay readable beside a span that
    // its width keeps small.
    const kCaptionLeastShare = 0.07;
    const kLineLeastShare = 0.045;
    const kStackedLineShare = 0.065;
    const kUprightRatio = 1.2;
    const kMessageOneLineShare = 0.75;
    const kMessageStep = 0.92;
    const kMessageLines = 2;
    const kMessageLineHeight = 1.2;
    const kExamShares = {
        margin: 0.025,
        gap: 0.012,
        title: 0.08,
        small: 0.04,
        caption: 0.06,
        line: 0.065,
        lineMin: 0.045,
        message: 0.075,
        times: 0.3,
    };
    const kSecondColumnGain = 1.1;
    const kSpanOverText = 2;
    const kScaleStep = 0.85;
    const kScaleSteps = 6;
    const kProbePixels = 100;
    const kStyles = ["normal", "waiting", "yellow", "red", "overtime"];

    const view = {};
    for (const id of [
        "board", "examTitles", "examSubject", "examPaper", "examCentre", "middle", "itemTitle",
        "captionRow", "caption", "stopped", "span", "message", "nextItem", "examTimes", "lines",
        "endLine", "end", "currentLine", "current", "syncNotice", "lost", "probe",
    ]) {
        view[id] = document.getElementById(id);
    }
    const token = new URLSearchParams(location.search).get("t") || "";

    let status = null;
    let layoutKey = "";
    let lastFlash = 0;
    let flashStep = 0;
    let flashTimer = 0;
    let inverted = false;
    let messageFlashFrom = null;

    // The clock's ms less performance.now(); null until the first answer.
    let offset = null;
    let wallGap = 0;
    let samples = [];
    let tickTimer = 0;

    let socket = null;
    let freshConnection = false;
    let retries = 0;
    let retryTimer = 0;
    let lostTimer = 0;
    let pingTimer = 0;
    let pongTimer = 0;
    let burstLeft = 0;

    // ---- texts

    const pad = (n) => String(n).padStart(2, "0");

    function formatSpan(seconds) {
        const hours = Math.floor(seconds / 3600) % 100;
        return `${pad(hours)}:${pad(Math.floor(seconds / 60) % 60)}:${pad(seconds % 60)}`;
    }

    // The clock's ms are its local time read as UTC; the half-day words are the clock's own.
    function formatClock(ms) {
        const moment = new Date(ms);
        let hour = moment.getUTCHours();
        let halfDay = "";
        if (status.twelveHour) {
            const [morning, afternoon] = status.halfDays || ["", ""];
            halfDay = `${hour < 12 ? morning : afternoon} `;
            hour %= 12;
        }
        return `${halfDay}${pad(hour)}:${pad(moment.getUTCMinutes())}:${pad(moment.getUTCSeconds())}`;
    }

    function setText(element, text) {
        if (element.textContent !== text) {
            element.textContent = text;
        }
    }

    // ---- the clock's time

    function clockNow() {
        return offset === null ? status.anchorMs : performance.now() + offset;
    }

    function takePong(pong) {
        const t3 = performance.now();
        clearTimeout(pongTimer);
        pongTimer = 0;
        const roundTrip = t3 - pong.t0;
        if (!Number.isFinite(pong.clockMs) || !(roundTrip >= 0)) {
            return;
        }
        samples.push({ roundTrip, offset: pong.clockMs - (pong.t0 + t3) / 2, wallGap: Date.now() - t3 });
        samples = samples.slice(-kSamplesKept);
        const best = samples.reduce((a, b) => (b.roundTrip < a.roundTrip ? b : a));
        offset = best.offset;
        wallGap = best.wallGap;
        if (burstLeft > 0) {
            --burstLeft;
            if (burstLeft > 0) {
                ping();
            }
        }
        tick();
    }

    function ping() {
        if (!socket || socket.readyState !== WebSocket.OPEN) {
            return;
        }
        socket.send(JSON.stringify({ type: "ping", t0: Math.round(performance.now()) }));
        if (!pongTimer) {
            pongTimer = setTimeout(lose, kPongWaitMs);
        }
    }

    function resync() {
        samples = [];
        burstLeft = kBurstPings;
        ping();
    }

    function checkWallClock() {
        const gap = Date.now() - performance.now();
        if (offset !== null && Math.abs(gap - wallGap) > kWallJumpMs) {
            wallGap = gap;
            resync();
        }
    }

    // ---- the connection

    function connect() {
        retryTimer = 0;
        const scheme = location.protocol === "https:" ? "wss:" : "ws:";
        let ws;
        try {
            ws = new WebSocket(`${scheme}//${location.host}/api/ws?t=${encodeURIComponent(token)}`);
        } catch {
            lose();
            return;
        }
        socket = ws;
        freshConnection = true;
        ws.onopen = () => {
            samples = [];
            burstLeft = kBurstPings;
            ping();
            pingTimer = setInterval(ping, kPingEveryMs);
        };
        ws.onmessage = (event) => receive(event.data);
        ws.onclose = lose;
        ws.onerror = lose;
    }

    function receive(text) {
        let data;
        try {
            data = JSON.parse(text);
        } catch {
            return;
        }
        if (data && data.type === "pong") {
            takePong(data);
        } else if (data && data.type === "status" && data.status) {
            takeStatus(data.status);
        }
    }

    // Counts on from the last state while it tries again, later and later.
    function lose() {
        const ws = socket;
        socket = null;
        if (ws) {
            ws.onopen = ws.onmessage = ws.onclose = ws.onerror = null;
            ws.close();
        }
        clearInterval(pingTimer);
        clearTimeout(pongTimer);
        pongTimer = 0;
        if (!lostTimer && view.lost.hidden) {
            lostTimer = setTimeout(() => {
                view.lost.hidden = false;
            }, kLostNoticeMs);
        }
        if (!retryTimer) {
            const delay = Math.min(kRetryMostMs, kRetryFirstMs * 2 ** retries);
            retries = Math.min(retries + 1, 10);
            retryTimer = setTimeout(connect, delay * (0.75 + Math.random() * 0.5));
        }
    }

    function found() {
        retries = 0;
        clearTimeout(lostTimer);
        lostTimer = 0;
        view.lost.hidden = true;
    }

    // ---- the state

    function takeStatus(next) {
        // The first state of a connection only tells where the count stands.
        const flashes = !freshConnection && next.flash > lastFlash;
        if (freshConnection) {
            freshConnection = false;
            found();
        }
        lastFlash = next.flash;
        // The clock's wall clock was set: its time as this state left it tells at once.
        if (offset !== null && Number.isFinite(next.clockMs) &&
            Math.abs(next.clockMs - clockNow()) > kClockJumpMs) {
            resync();
        }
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
            next.start, next.twelveHour]);
        if (key !== layoutKey) {
            layoutKey = key;
            fit();
        }
        tick();
    }

    function showTexts() {
        const exam = status.exam;
        setText(view.caption, status.caption || "");
        view.stopped.hidden = !status.stopped;
        setText(view.end, status.end || "");
        view.endLine.hidden = !status.end || !!exam;
        showProgramme(exam ? null : status.item);
        showMessage();
        showExam(exam);
    }

    function showProgramme(item) {
        const title = item ? item.title || "" : "";
        const beneath = [];
        if (item && item.next) {
            beneath.push(`次: ${item.next}`);
        }
        if (item && item.offset) {
            beneath.push(item.offset);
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
        setText(view.examCentre, exam.centre ? `試験場 ${exam.centre}` : "");
        view.examSubject.hidden = !exam.subject;
        view.examPaper.hidden = !exam.paper;
        view.examCentre.hidden = !exam.centre;
    }

    // The start, the finish while there is one, then each allowance's finish.
    function examTimes() {
        const times = [["開始", status.start || ""]];
        if (status.end) {
            times.push(["終了", status.end]);
        }
        for (const finish of status.exam.finishes || []) {
            times.push([finish.label || "", finish.finish || ""]);
        }
        return times;
    }

    // Row by row, so that the start and the finish share the first row of two columns.
    function placeTimes(times, columns) {
        const cells = [];
        times.forEach(([word, clock], i) => {
            const wordCell = document.createElement("span");
            wordCell.textContent = word;
            if (i % columns > 0) {
                wordCell.className = "later";
            }
            const clockCell = document.createElement("span");
            clockCell.textContent = clock;
            cells.push(wordCell, clockCell);
        });
        view.examTimes.replaceChildren(...cells);
        view.examTimes.style.gridTemplateColumns = "auto auto ".repeat(columns).trim();
    }

    function paintLooks() {
        const classes = [kStyles.includes(status.style) ? status.style : "normal"];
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

    // ---- the seconds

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
        setText(view.span, formatSpan(seconds));
        setText(view.current, formatClock(second * 1000));
        const flashing = !view.message.hidden && status.message.flash;
        if (flashing && messageFlashFrom === null) {
            messageFlashFrom = second;
        }
        // A flashing message starts inverted, so that it is seen at once.
        view.message.classList.toggle("inverted", flashing && (second - messageFlashFrom) % 2 === 0);
    }

    function tick() {
        clearTimeout(tickTimer);
        tickTimer = 0;
        if (!status) {
            return;
        }
        checkWallClock();
        const now = clockNow();
        draw(now);
        if (offset !== null) {
            const intoSecond = ((now % 1000) + 1000) % 1000;
            tickTimer = setTimeout(tick, 1000 - intoSecond + kTickLateMs);
        }
    }

    // ---- the sizes, fitted once per layout change

    // The width of the text at one pixel of the page's font.
    function advance(text) {
        view.probe.textContent = text;
        return view.probe.getBoundingClientRect().width / kProbePixels;
    }

    const zeroed = (text) => text.replace(/[0-9]/g, "0");

    function setSizes(sizes) {
        for (const [name, pixels] of Object.entries(sizes)) {
            view.board.style.setProperty(`--${name}`, `${Math.max(1, Math.floor(pixels))}px`);
        }
    }

    // The height the board's shown rows take, its margins and gaps included.
    function contentHeight() {
        const style = getComputedStyle(view.board);
        let total = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
        let rows = 0;
        for (const child of view.board.children) {
            if (!child.hidden) {
                total += child.getBoundingClientRect().height;
                ++rows;
            }
        }
        return total + Math.max(0, rows - 1) * (parseFloat(style.rowGap) || 0);
    }

    // The message as large as fits: on one line when that is not much smaller than the largest,
    // else on two lines, giving way down to the smallest size.
    function fitMessage(width, largest, smallest) {
        const text = view.message.textContent;
        const room = width * kWidthShare;
        const oneLine = Math.floor(room / (advance(text) + 0.4));
        if (oneLine >= Math.max(largest * kMessageOneLineShare, smallest)) {
            view.message.classList.add("single");
            return Math.min(largest, oneLine);
        }
        view.message.classList.remove("single");
        let pixels = Math.max(largest, smallest);
        for (;;) {
            view.board.style.setProperty("--message-size", `${Math.floor(pixels)}px`);
            const lines = Math.round(
                (view.message.clientHeight / Math.floor(pixels) - 0.2) / kMessageLineHeight);
            if (lines <= kMessageLines || pixels <= smallest) {
                return pixels;
            }
            pixels = Math.max(smallest, pixels * kMessageStep);
        }
    }

    function fit() {
        if (!status) {
            return;
        }
        const width = view.board.clientWidth;
        const height = view.board.clientHeight;
        if (width === 0 || height === 0) {
            return;
        }
        if (status.exam) {
            fitExam(width, height);
        } else {
            fitUsual(width, height);
        }
        view.board.dataset.fitted = `${width}x${height}`;
    }

    // The span takes as much of the screen as its text allows; the other texts follow its size,
    // though never so small that a phone cannot read them.
    function fitUsual(width, height) {
        const short = Math.min(width, height);
        const programme = !view.itemTitle.hidden || !view.nextItem.hidden;
        const spanWidth = (width * kWidthShare) / advance("00:00:00");
        const largest = Math.min(spanWidth,
            height * (programme ? kSpanHeightShareWithProgramme : kSpanHeightShare));
        const endText = view.endLine.hidden ? "" : `終了予定時刻 ${zeroed(status.end)}`;
        const currentText = `現在時刻 ${formatClock(0)}`;
        const sideBySide = advance(`${endText}  ${currentText}`);
        const widest = Math.max(advance(endText), advance(currentText));

        // Upright, the end and the current time go one above the other, larger.
        const upright = height > width * kUprightRatio;
        const sizesFor = (span) => {
            let line = Math.max(span * kLineShare, short * kLineLeastShare);
            const stacked = upright || line * sideBySide > width * kWidthShare;
            if (stacked) {
                line = Math.min(Math.max(span * kLineShare, short * kStackedLineShare),
                    (width * kWidthShare) / widest);
            }
            return {
                stacked,
                sizes: {
                    "span-size": span,
                    "caption-size": Math.max(span * kCaptionShare, short * kCaptionLeastShare),
                    "line-size": line,
                    "margin": line / 2,
                    "gap": 0,
                },
            };
        };
        let span = largest;
        for (let pass = 0; pass < 3; ++pass) {
            const { stacked, sizes } = sizesFor(span);
            view.lines.classList.toggle("stacked", stacked);
            setSizes(sizes);
            if (!view.message.hidden) {
                const line = sizes["line-size"];
                const messageLargest = Math.min(height * 0.08, width * 0.12);
                setSizes({ "message-size": fitMessage(width, messageLargest, line * 1.15) });
            }
            const spanHeight = view.span.getBoundingClientRect().height;
            const left = height * kFilledShare - (contentHeight() - spanHeight);
            const next = Math.max(1, Math.min(largest, left));
            if (Math.abs(next - span) < 1) {
                break;
            }
            span = next;
        }
    }

    // The rows beside the span take their shares of the height, the times going into two
    // columns when one would take too much; the span then takes what is left. Where that leaves
    // the span too small beside the others, they are all made smaller.
    function fitExam(width, height) {
        // A phone held upright is tall and narrow: its rows follow what its width can hold.
        const unit = Math.min(height, width * 1.6);
        const room = width * kWidthShare;
        const times = examTimes();
        const spanWidth = room / advance("00:00:00");
        const noticeAdvance = advance(view.syncNotice.textContent);
        const currentAdvance = advance(`現在時刻 ${formatClock(0)}`);
        const timesAdvance = (columns) => {
            let total = (columns - 1) * 1.5;
            for (let column = 0; column < columns; ++column) {
                let word = 0;
                let clock = 0;
                for (let i = column; i < times.length; i += columns) {
                    word = Math.max(word, advance(times[i][0]));
                    clock = Math.max(clock, advance(zeroed(times[i][1])));
                }
                total += word + clock + 0.5;
            }
            return total;
        };
        for (let step = 0; step < kScaleSteps; ++step) {
            const scale = kScaleStep ** step;
            const s = (share) => unit * share * scale;
            const gap = Math.round(unit * kExamShares.gap);
            const rowsHeight = (pixels, rows) => rows * pixels * 1.25 + (rows - 1) * gap;
            // The times in one column unless two give them a clearly larger size.
            const lineIn = (columns) => {
                const largest = s(kExamShares.line);
                const rows = Math.ceil(times.length / columns);
                let line = Math.min(largest,
                    (largest * s(kExamShares.times)) / rowsHeight(largest, rows));
                line = Math.max(line, s(kExamShares.lineMin));
                return Math.min(line, room / timesAdvance(columns), room / currentAdvance);
            };
            const columns = lineIn(2) > lineIn(1) * kSecondColumnGain ? 2 : 1;
            const line = lineIn(columns);
            const sizes = {
                "margin": unit * kExamShares.margin,
                "gap": gap,
                "title-size": s(kExamShares.title),
                "small-size": s(kExamShares.small),
                "caption-size": s(kExamShares.caption),
                "line-size": line,
                "notice-size": Math.min(s(kExamShares.small), room / noticeAdvance),
                "span-size": spanWidth,
            };
            placeTimes(times, columns);
            setSizes(sizes);
            let message = 0;
            if (!view.message.hidden) {
                message = fitMessage(width, s(kExamShares.message), s(kExamShares.small));
                setSizes({ "message-size": message });
            }
            const spanHeight = view.span.getBoundingClientRect().height;
            const span = Math.min(spanWidth, height - (contentHeight() - spanHeight));
            setSizes({ "span-size": span });
            const others = Math.max(sizes["title-size"], sizes["caption-size"], line, message);
            if (span >= kSpanOverText * others) {
                return;
            }
        }
    }

    let fitPending = false;
    function fitSoon() {
        if (!fitPending) {
            fitPending = true;
            requestAnimationFrame(() => {
                fitPending = false;
                fit();
            });
        }
    }

    window.addEventListener("resize", fitSoon);
    document.addEventListener("visibilitychange", () => {
        if (!document.hidden && socket && socket.readyState === WebSocket.OPEN) {
            resync();
        }
    });
    if (document.fonts && document.fonts.ready) {
        document.fonts.ready.then(fitSoon);
    }
    connect();
})();
