// The operator's page's way to the clock. The control token goes only in an Authorization field
// (the status, the changes) and as a WebSocket subprotocol (the state as it changes), never in
// an address, so that no request line carries it.

import { linkClock, ping, resync, stopAwaitingPong, takePong } from "./clock.js";

const kPingEveryMs = 10000;
const kRetryFirstMs = 500;
const kRetryMostMs = 5000;
const kControlProtocol = "pavrelo-control";

let token = "";
// The open socket and what listens on it; null between connections.
let socket = null;
let retries = 0;
let retryTimer = 0;
let pingTimer = 0;
// status(state), refused(), reached(bool), learnt(): what the page is told.
let tell = { status: () => {}, refused: () => {}, reached: () => {}, learnt: () => {} };

export function startLink(controlToken, listeners) {
    token = controlToken;
    tell = listeners;
    linkClock(send, lose, () => tell.learnt());
    connect();
}

function bearer() {
    return { Authorization: `Bearer ${token}` };
}

function send(message) {
    if (socket === null || socket.ws.readyState !== WebSocket.OPEN) {
        return false;
    }
    socket.ws.send(JSON.stringify(message));
    return true;
}

// The token is checked first over HTTP: a WebSocket refused tells the page nothing of why.
async function connect() {
    retryTimer = 0;
    let response;
    try {
        response = await fetch("/api/status", { headers: bearer(), cache: "no-store" });
    } catch {
        retry();
        return;
    }
    if (response.status === 401) {
        tell.refused();
        return;
    }
    if (!response.ok) {
        retry();
        return;
    }
    try {
        tell.status(await response.json());
    } catch {
        retry();
        return;
    }
    openSocket();
}

function openSocket() {
    const scheme = location.protocol === "https:" ? "wss:" : "ws:";
    let ws;
    try {
        const protocols = [kControlProtocol, `bearer.${token}`];
        ws = new WebSocket(`${scheme}//${location.host}/api/ws`, protocols);
    } catch {
        retry();
        return;
    }
    // Aborted, it takes every handler off at once: a socket let go of tells nothing more.
    const listening = new AbortController();
    const on = (name, handler) => ws.addEventListener(name, handler, { signal: listening.signal });
    socket = { ws, listening };
    on("open", () => {
        retries = 0;
        tell.reached(true);
        resync();
        pingTimer = setInterval(ping, kPingEveryMs);
    });
    on("message", (event) => {
        let data;
        try {
            data = JSON.parse(event.data);
        } catch {
            return;
        }
        if (data && data.type === "pong") {
            takePong(data);
        } else if (data && data.type === "status" && data.status) {
            tell.status(data.status);
        }
    });
    on("close", lose);
    on("error", lose);
}

function lose() {
    if (socket !== null) {
        socket.listening.abort();
        socket.ws.close();
        socket = null;
    }
    clearInterval(pingTimer);
    stopAwaitingPong();
    retry();
}

function retry() {
    tell.reached(false);
    if (!retryTimer) {
        const delay = Math.min(kRetryMostMs, kRetryFirstMs * 2 ** retries);
        retries = Math.min(retries + 1, 10);
        retryTimer = setTimeout(connect, delay * (0.75 + Math.random() * 0.5));
    }
}

// Hands the options to the clock: { ok }, { refused } for a token not taken, or { error } with
// the clock's refusal or the reason the request got no answer.
export async function apply(options) {
    let response;
    try {
        response = await fetch("/api/apply", {
            method: "POST",
            headers: { ...bearer(), "Content-Type": "application/json" },
            body: JSON.stringify(options),
            cache: "no-store",
        });
    } catch {
        return { error: "時計に届きません" };
    }
    if (response.status === 401) {
        tell.refused();
        return { refused: true };
    }
    let answer = {};
    try {
        answer = await response.json();
    } catch {
        answer = {};
    }
    if (response.ok && answer.ok) {
        return { ok: true };
    }
    return { error: answer.error || `HTTP ${response.status}` };
}
