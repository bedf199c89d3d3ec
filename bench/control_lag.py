"""How long a button on the operator's page takes to reach the clock and come back to the page.

Usage: control_lag.py WORK PRESSES

Run by control_lag.sh, which provides WORK (the clock and its web module in WORK/app, a display).
Starts the real clock serving on loopback and opens /control#t=CONTROLTOKEN in headless
Chromium. Each press alternates +1分 and −1分, and is timed inside the page from the click to the
moment the page's end shows the clock's new end: the page posts the options to /api/apply, the
server's thread hands them to the clock, which applies them and hands its new state back, and
the server sends that to the page's WebSocket. Side by side, in the same page and alternating
with the presses, the least the protocol allows: a bare fetch() of the same POST and a WebSocket
of its own, timed from the request to the first state that carries the new end. It reports the median, the 99th percentile
and the worst of each; the target for the page is a 99th percentile within 100 ms.
"""

import math
import statistics
import sys
from pathlib import Path

from selenium.webdriver.support.ui import WebDriverWait

from web_bench import free_port, headless_chromium, start_serving_clock

WORK = Path(sys.argv[1])
PRESSES = int(sys.argv[2])
TARGET_P99_MS = 100
# A press the clock has not answered within this long counts as missed.
PRESS_WAIT_MS = 5000

# The bare round trip: a WebSocket of its own, opened once; each state it receives is counted
# and handed to whoever waits for one.
OPEN_BARE = """
const done = arguments[arguments.length - 1];
const token = new URLSearchParams(location.hash.slice(1)).get("t");
window.bare = {token, seen: 0, endIso: undefined, waiters: []};
const ws = new WebSocket(`ws://${location.host}/api/ws`, ["pavrelo-control", `bearer.${token}`]);
ws.onmessage = (event) => {
    const data = JSON.parse(event.data);
    if (data.type !== "status") {
        return;
    }
    const bare = window.bare;
    const first = bare.endIso === undefined;
    bare.endIso = data.status.endIso;
    ++bare.seen;
    bare.waiters.splice(0).forEach((waiter) => waiter());
    if (first) {
        done(true);
    }
};
ws.onerror = () => done(false);
"""
# Resolves once the bare socket has had a state past the count, or null after the wait.
BARE_AWAIT = """
const awaitBare = (seen, settle) => {
    const bare = window.bare;
    const timer = setTimeout(() => { bare.waiters = []; settle(null); }, %d);
    const check = () => {
        if (bare.seen > seen) {
            clearTimeout(timer);
            settle(performance.now());
        } else {
            bare.waiters.push(check);
        }
    };
    check();
};
""" % PRESS_WAIT_MS
# The page's button: clicked, and timed until the end it shows changes; answered once the bare
# socket has had the same state too, so that the next bare press starts from it.
PRESS_BUTTON = BARE_AWAIT + """
const [button, done] = [arguments[0], arguments[arguments.length - 1]];
const end = document.getElementById("end");
const before = end.textContent;
const seen = window.bare.seen;
let took = null;
const timer = setTimeout(() => { observer.disconnect(); done(null); }, %d);
const observer = new MutationObserver(() => {
    if (end.textContent !== before) {
        took = performance.now() - started;
        observer.disconnect();
        clearTimeout(timer);
        awaitBare(seen, () => done(took));
    }
});
observer.observe(end, {childList: true, characterData: true, subtree: true});
const started = performance.now();
document.getElementById(button).click();
""" % PRESS_WAIT_MS
# The least the protocol allows: the same POST by fetch(), timed until the bare socket's next
# state, which carries the new end.
PRESS_BARE = BARE_AWAIT + """
const [minutes, done] = [arguments[0], arguments[arguments.length - 1]];
const bare = window.bare;
const started = performance.now();
awaitBare(bare.seen, (at) => done(at === null ? null : at - started));
fetch("/api/apply", {method: "POST", headers: {Authorization: `Bearer ${bare.token}`},
    body: JSON.stringify(["--add-minutes", minutes])});
"""


def browser():
    driver = headless_chromium(WORK / "chromium", "--window-size=390,844")
    driver.set_script_timeout(PRESS_WAIT_MS / 1000 + 5)
    return driver


def percentile(values, share):
    ordered = sorted(values)
    return ordered[max(0, math.ceil(share * len(ordered)) - 1)]


def report(name, took):
    answered = [ms for ms in took if ms is not None]
    if not answered:
        print(f"  {name:<30} no press answered")
        return math.inf
    p99 = percentile(answered, 0.99)
    print(f"  {name:<30} {statistics.median(answered):>8.1f} {p99:>8.1f} {max(answered):>8.1f}"
          f" {len(took) - len(answered):>7}")
    return p99


def main():
    port = free_port()
    clock, _, token = start_serving_clock(WORK, port)
    driver = browser()
    try:
        driver.get(f"http://127.0.0.1:{port}/control#t={token}")
        WebDriverWait(driver, 20, 0.05).until(lambda d: d.execute_script(
            "return /\\d\\d:\\d\\d/.test(document.getElementById('end').textContent)"))
        if not driver.execute_async_script(OPEN_BARE):
            sys.exit("the bare WebSocket did not open")
        # The clock starts with a whole-minute end; each press moves it and the next moves it back.
        page, bare = [], []
        for press in range(PRESSES):
            button, minutes = ("plusMinute", "1") if press % 2 == 0 else ("minusMinute", "-1")
            page.append(driver.execute_async_script(PRESS_BUTTON, button))
            bare.append(driver.execute_async_script(PRESS_BARE, minutes))
    finally:
        driver.quit()
        clock.terminate()
        clock.wait()

    print(f"{PRESSES} presses each, ms from the press to the clock's new end on the page:")
    print(f"  {'':<30} {'median':>8} {'99th':>8} {'max':>8} {'missed':>7}")
    p99 = report("the page's button (+1分/−1分)", page)
    bare_p99 = report("bare POST and WebSocket", bare)
    if math.isfinite(bare_p99) and bare_p99 > 0:
        print(f"  the page's 99th percentile is {p99 / bare_p99:.2f} x the bare round trip's")
    missed = sum(1 for ms in page if ms is None)
    ok = p99 <= TARGET_P99_MS and missed == 0
    print("\n" + ("target met" if ok else f"MISSED: 99th percentile {p99:.1f} ms, target "
                                          f"{TARGET_P99_MS} ms; {missed} presses unanswered"))
    sys.exit(0 if ok else 1)


main()
