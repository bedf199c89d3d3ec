// The sizes, fitted once per layout change: the texts as large as the screen lets them be, in
// the audience display's proportions.

import { formatClock, label, view } from "./view.js";

// Sizes as shares of the screen, after the audience display's.
const kWidthShare = 0.92;
const kSpanHeightShare = 0.5;
const kSpanHeightShareWithProgramme = 0.38;
const kFilledShare = 0.9;
const kCaptionShare = 0.2;
const kLineShare = 0.16;
// Of the screen's shorter side, so that a phone's texts stay readable beside a span that its
// width keeps small.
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
// The span and the texts sized after it settle together within a few passes; a span filling the
// height settles slower than one the width holds back.
const kFitPasses = 8;

// The width of the text at one pixel of the page's font.
function advance(text) {
    view.probe.textContent = text;
    return view.probe.getBoundingClientRect().width / kProbePixels;
}

const zeroed = (text) => text.replace(/[0-9]/g, "0");

// The span as it is shown, every digit a zero; before the first, the longest it can be.
const spanSample = () => zeroed(view.span.textContent || "") || "00:00:00";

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

export function fit(status) {
    if (!status) {
        return;
    }
    const width = view.board.clientWidth;
    const height = view.board.clientHeight;
    if (width === 0 || height === 0) {
        return;
    }
    if (status.exam) {
        fitExam(status, width, height);
    } else {
        fitUsual(status, width, height);
    }
    view.board.dataset.fitted = `${width}x${height}`;
}

// The span takes as much of the screen as its text allows; the other texts follow its size,
// though never so small that a phone cannot read them.
function fitUsual(status, width, height) {
    const short = Math.min(width, height);
    const programme = !view.itemTitle.hidden || !view.nextItem.hidden;
    const spanWidth = (width * kWidthShare) / advance(spanSample());
    const largest = Math.min(spanWidth,
        height * (programme ? kSpanHeightShareWithProgramme : kSpanHeightShare));
    const endText = view.endLine.hidden ? "" : `${label(status, "end")} ${zeroed(status.end)}`;
    const currentText = `${label(status, "current")} ${formatClock(status, 0)}`;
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
    for (let pass = 0; pass < kFitPasses; ++pass) {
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

// The start, the finish while there is one, then each allowance's finish.
function examTimes(status) {
    const times = [[label(status, "start"), status.start || ""]];
    if (status.end) {
        times.push([label(status, "finish"), status.end]);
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

// The rows beside the span take their shares of the height, the times going into two columns
// when one would take too much; the span then takes what is left. Where that leaves the span
// too small beside the others, they are all made smaller.
function fitExam(status, width, height) {
    // A phone held upright is tall and narrow: its rows follow what its width can hold.
    const unit = Math.min(height, width * 1.6);
    const room = width * kWidthShare;
    const times = examTimes(status);
    const spanWidth = room / advance(spanSample());
    const noticeAdvance = advance(view.syncNotice.textContent);
    const currentAdvance = advance(`${label(status, "current")} ${formatClock(status, 0)}`);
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
