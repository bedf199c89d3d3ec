// The venue's overview: the rooms asked of the clock once a second with the view token of the
// page's own address, each row written from the answer's texts alone.

const kRefreshMs = 1000;
// Without an answer this long, the page says so and goes on asking.
const kLostMs = 3000;
const kLooks = ["normal", "yellow", "red", "overtime", "stopped", "offline"];

const token = new URLSearchParams(location.search).get("t") ?? "";
let lastAnswer = performance.now();

function cell(text, className) {
    const td = document.createElement("td");
    td.textContent = text ?? "";
    if (className) {
        td.className = className;
    }
    return td;
}

function lookText(room) {
    return room.online ? room.lookWord : `${room.lookWord} ${room.heardAgo}`;
}

function row(room) {
    const tr = document.createElement("tr");
    tr.className = kLooks.includes(room.look) ? room.look : "normal";
    tr.append(
        cell(room.name),
        cell(lookText(room)),
        cell(room.caption),
        cell(room.span, "span"),
        cell(room.end),
        cell(room.item),
        cell(room.offsets),
        cell(room.exam),
    );
    return tr;
}

function draw(venue) {
    const rooms = Array.isArray(venue.rooms) ? venue.rooms : [];
    document.getElementById("empty").hidden = rooms.length > 0;
    document.getElementById("rooms").hidden = rooms.length === 0;
    document.getElementById("roomRows").replaceChildren(...rooms.map(row));
}

async function refresh() {
    try {
        const answer = await fetch(`/api/venue?t=${encodeURIComponent(token)}`, {
            cache: "no-store",
        });
        if (answer.ok) {
            draw(await answer.json());
            lastAnswer = performance.now();
        }
    } catch {
        // Asked again at the next refresh.
    }
    document.getElementById("lost").hidden = performance.now() - lastAnswer < kLostMs;
}

refresh();
setInterval(refresh, kRefreshMs);
