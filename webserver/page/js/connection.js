// The socket to the clock: it counts on from the last state while it tries again, later and
// later, and says so when it has been lost a while.

import { ping, resync, stopAwaitingPong, takePong } from "./clock.js";
import { view } from "./view.js";

const kPingEveryMs = 10000;
const kRetryFirstMs = 500;
const kRetryMostMs = 5000;
const kLostNoticeMs = 3000;

const token = new URLSearchParams(location.search).get("t") || "";

let socket = null;
let freshConnection = false;
let retries = 0;
let retryTimer = 0;
let lostTimer = 0;
let pingTimer = 0;
// Called with each state and whether it is the first of its connection.
let takeStatus = () => {};

export function startConnection(onStatus) {
    takeStatus = onStatus;
    connect();
}

export function isOpen() {
    return socket !== null && socket.readyState === WebSocket.OPEN;
}

// False when there is no open connection to send on.
export function send(message) {
    if (!isOpen()) {
        return false;
    }
    socket.send(JSON.stringify(message));
    return true;
}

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
        resync();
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
        const first = freshConnection;
        if (first) {
            freshConnection = false;
            found();
        }
        takeStatus(data.status, first);
    }
}

export function lose() {
    const ws = socket;
    socket = null;
    if (ws) {
        ws.onopen = ws.onmessage = ws.onclose = ws.onerror = null;
        ws.close();
    }
    clearInterval(pingTimer);
    stopAwaitingPong();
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
