"""How long a button on the operator's page takes to reach the clock and come back to the page.

Usage: control_lag.py WORK PRESSES

Run by control_lag.sh, which provides WORK (the clock and its web module in WORK/app, a display).
Starts the real clock serving on loopback and opens /control#t=CONTROLTOKEN in headless
Chromium. Each press alternates +1分 and −1分, and is timed inside the page from the click to the
moment the page's end shows the clock's new end: the page posts the options to /api/apply, the
clock applies them on its own thread and hands the state to the server, which sends it to the
page's WebSocket. Side by side, in the same page and alternating with the presses, the least
the protocol allows: a bare fetch() of the same POST and a WebSocket of its own, timed from the
request to the first state that carries the new end. It reports the median, the 99th percentile
and the worst of each; the target for the page is a 99th percentile within 100 ms.
"""

import math
import shutil
import socket
import statistics
import subprocess
import sys
import time
import urllib.error
import urllib.request
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

WORK = Path(sys.argv[1])
PRESSES = int(sys.argv[2])
APP = WORK / "app" / "pavrelo"
SETTINGS = WORK / "app" / "Pavrelo.ini"
TARGET_P99_MS = 100
# A press the clock has not answered within this long counts as missed.
PRESS_WAIT_MS = 5000

# The page's button: clicked, and timed until the end it shows changes.
PRESS_BUTTON = """
const [button, done] = [arguments[0], arguments[arguments.length - 1]];
const end = document.getElementById("end");
const before = end.textContent;
const timer = setTimeout(() => { observer.disconnect(); done(null); }, %d);
const observer = new MutationObserver(() => {
    if (end.textContent !== before) {
        const took = performance.now() - started;
        observer.disconnect();
        clearTimeout(timer);
        done(took);
    }
});
observer.observe(end, {childList: true, characterData: true, subtree: true});
const started = performance.now();
document.getElementById(button).click();
""" % PRESS_WAIT_MS

# The bare round trip: a WebSocket of its own, opened once, and the same POST by fetch().
OPEN_BARE = """
const done = arguments[arguments.length - 1];
const token = new URLSearchParams(location.hash.slice(1)).get("t");
window.bare = {token, ends: [], waiting: null};
const ws = new WebSocket(`ws://${location.host}/api/ws`, ["pavrelo-control", `bearer.${token}`]);
ws.onmessage = (event) => {
    const data = JSON.parse(event.data);
    if (data.type !== "status") {
        return;
    }
    const waiting = window.bare.waiting;
    if (waiting && data.status.endIso !== waiting.from) {
        window.bare.waiting = null;
        waiting.done(performance.now() - waiting.started);
    }
    const first = window.bare.endIso === undefined;
    window.bare.endIso = data.status.endIso;
    if (first) {
        done(true);
    }
};
ws.onerror = () => done(false);
"""
PRESS_BARE = """
const [minutes, done] = [arguments[0], arguments[arguments.length - 1]];
const bare = window.bare;
bare.waiting = {from: bare.endIso, started: performance.now(), done};
setTimeout(() => { if (bare.waiting) { bare.waiting = null; done(null); } }, %d);
fetch("/api/apply", {method: "POST", headers: {Authorization: `Bearer ${bare.token}`},
    body: JSON.stringify(["--add-minutes", minutes])});
""" % PRESS_WAIT_MS


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def setting(key):
    if not SETTINGS.exists():
        return ""
    for line in SETTINGS.read_text(encoding="utf-8", errors="replace").splitlines():
        if line.startswith(key + "="):
            return line.split("=", 1)[1].strip()
    return ""


def start_clock(port):
    """Starts the clock serving on the port; its control token once it answers."""
    SETTINGS.write_text("[Option]\nlimith=9\nlimitm=0\n", encoding="utf-8")
    with open(WORK / "clock.log", "ab") as log:
        clock = subprocess.Popen([str(APP), "--web", f"127.0.0.1:{port}"], stdout=log,
                                 stderr=subprocess.STDOUT)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and clock.poll() is None:
        view, control = setting("ViewToken"), setting("ControlToken")
        if view and control:
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{port}/api/status?t={view}",
                                            timeout=5) as reply:
                    reply.read()
                return clock, control
            except (urllib.error.URLError, ConnectionError, TimeoutError):
                pass
        time.sleep(0.1)
    clock.kill()
    sys.exit(f"the clock never served on port {port}:\n{(WORK / 'clock.log').read_text()}")


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                     "--disable-extensions", "--no-first-run", "--window-size=390,844",
                     f"--user-data-dir={WORK / 'chromium'}"):
        options.add_argument(argument)
    driver = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    driver = webdriver.Chrome(service=Service(driver), options=options)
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
    clock, token = start_clock(port)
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
