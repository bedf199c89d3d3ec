// The clock's audience display in a browser: the clock sends its state when it changes, and the
// page runs the seconds on by itself from the clock's own time, learnt over the same socket.

import { linkClock, resync } from "./clock.js";
import { isOpen, lose, send, startConnection } from "./connection.js";
import { currentStatus, takeStatus, tick } from "./drawing.js";
import { fit } from "./fitting.js";

let fitPending = false;
function fitSoon() {
    if (!fitPending) {
        fitPending = true;
        requestAnimationFrame(() => {
            fitPending = false;
            fit(currentStatus());
        });
    }
}

linkClock(send, lose, tick);
window.addEventListener("resize", fitSoon);
document.addEventListener("visibilitychange", () => {
    if (!document.hidden && isOpen()) {
        resync();
    }
});
if (document.fonts && document.fonts.ready) {
    document.fonts.ready.then(fitSoon);
}
startConnection(takeStatus);
