// The clock's time: a few pings at connect, then one now and then; the answer with the
// shortest round trip among the recent ones gives the offset, as NTP does.

const kBurstPings = 4;
const kSamplesKept = 6;
// A ping unanswered this long means the connection is dead though not closed.
const kPongWaitMs = 5000;
// The monotonic clock and the wall clock drifting apart this much: the device slept, or its
// clock was set. The offset is learnt again.
const kWallJumpMs = 1000;
// A state is sent at the clock's time it carries and arrives a little later; further apart
// than this, the clock's wall clock was set.
const kClockJumpMs = 1500;

// The clock's ms less performance.now(); null until the first answer.
let offset = null;
let wallGap = 0;
let samples = [];
let burstLeft = 0;
let pongTimer = 0;

// send(message) is false when there is no open connection; lost() when a ping goes unanswered;
// learnt() after each answer.
let link = { send: () => false, lost: () => {}, learnt: () => {} };

export function linkClock(send, lost, learnt) {
    link = { send, lost, learnt };
}

export function knowsClock() {
    return offset !== null;
}

// Until the first answer, the clock's time is taken to be the state's own.
export function clockNow(anchorMs) {
    return offset === null ? anchorMs : performance.now() + offset;
}

export function takePong(pong) {
    const t3 = performance.now();
    stopAwaitingPong();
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
    link.learnt();
}

export function ping() {
    if (!link.send({ type: "ping", t0: Math.round(performance.now()) })) {
        return;
    }
    if (!pongTimer) {
        pongTimer = setTimeout(link.lost, kPongWaitMs);
    }
}

export function stopAwaitingPong() {
    clearTimeout(pongTimer);
    pongTimer = 0;
}

export function resync() {
    samples = [];
    burstLeft = kBurstPings;
    ping();
}

export function checkWallClock() {
    const gap = Date.now() - performance.now();
    if (offset !== null && Math.abs(gap - wallGap) > kWallJumpMs) {
        wallGap = gap;
        resync();
    }
}

// The clock's wall clock was set: its time as a state left it tells at once.
export function checkClockTime(clockMs) {
    if (offset !== null && Number.isFinite(clockMs) &&
        Math.abs(clockMs - clockNow(clockMs)) > kClockJumpMs) {
        resync();
    }
}
