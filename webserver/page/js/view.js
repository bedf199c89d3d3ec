// The page's elements and the texts drawn into them, shared by the drawing and the fitting.

export const view = {};
for (const id of [
    "board", "examTitles", "examSubject", "examPaper", "examCentre", "middle", "itemTitle",
    "captionRow", "caption", "stopped", "span", "message", "nextItem", "examTimes", "lines",
    "endLine", "endWord", "end", "currentLine", "currentWord", "current", "syncNotice", "lost",
    "probe",
]) {
    view[id] = document.getElementById(id);
}

export function setText(element, text) {
    if (element.textContent !== text) {
        element.textContent = text;
    }
}

// One of the fixed words the clock sends beside its texts.
export function label(status, name) {
    return (status.labels && status.labels[name]) || "";
}

const pad = (n) => String(n).padStart(2, "0");

// As the room's display reads it: no hours while there are none ("8:26", "1:02:03"), and the
// time over the end with "+" before it.
export function formatSpan(seconds, overtime) {
    const hours = Math.floor(seconds / 3600) % 100;
    const minutes = Math.floor(seconds / 60) % 60;
    const span = hours > 0
        ? `${hours}:${pad(minutes)}:${pad(seconds % 60)}`
        : `${minutes}:${pad(seconds % 60)}`;
    return overtime ? `+${span}` : span;
}

// The clock's ms are its local time read as UTC; the half-day words are the clock's own.
export function formatClock(status, ms) {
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
