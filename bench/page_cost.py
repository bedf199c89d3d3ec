"""How late the clock's web page turns its seconds, and what the page costs its browser.

Usage: page_cost.py WORK SECONDS

Run by page_cost.sh, which provides WORK (the clock and its web module in WORK/app, a display).
Starts the real clock serving its page on loopback, on the machine's own wall clock, and opens
the page in headless Chromium twice, one browser after the other so that neither slows the
other: first as it is, watched for each change of its current time, then made to rewrite its
span and current time every animation frame, as a page would that does not wait for the second.
It reports how many ms after the wall clock's second each change came, whether the text is that
second's, and the CPU each browser spent over the same length of time.
"""

import math
import os
import statistics
import sys
import time
from datetime import datetime, timedelta
from pathlib import Path

from selenium.webdriver.support.ui import WebDriverWait

from web_bench import free_port, headless_chromium, start_serving_clock

WORK = Path(sys.argv[1])
SECONDS = int(sys.argv[2])
TICKS = os.sysconf("SC_CLK_TCK")
LAG_TARGET_MS = 50
# The pages find the clock's time in a burst of pings after they connect; the stretch measured
# begins once that is over.
SETTLE_S = 3

# Notes each change of the current time with the wall-clock moment it came, as the browser's
# high-resolution clock and as Date.now(), before any of the page's own code runs.
WATCH_SECONDS = """
window.changes = [];
document.addEventListener("DOMContentLoaded", () => {
    const current = document.getElementById("current");
    new MutationObserver(() => window.changes.push(
        [performance.timeOrigin + performance.now(), Date.now(), current.textContent]))
        .observe(current, {childList: true, characterData: true, subtree: true});
});
"""
# The same page made to redraw every animation frame: its two running texts written again each
# frame, whether or not they changed.
REDRAW_EVERY_FRAME = """
window.frameCount = 0;
const redraw = () => {
    for (const name of ["span", "current"]) {
        const element = document.getElementById(name);
        if (element) {
            element.textContent = String(element.textContent);
        }
    }
    ++window.frameCount;
    requestAnimationFrame(redraw);
};
requestAnimationFrame(redraw);
"""


class Browser:
    """A headless Chromium of its own, so that its processes are its page's alone."""

    def __init__(self, name, script):
        self.driver = headless_chromium(WORK / name, "--window-size=1280,720")
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
        self.driver.execute_cdp_cmd("Performance.enable", {})

    def open(self, address):
        self.driver.get(address)
        WebDriverWait(self.driver, 20, 0.05).until(lambda d: d.execute_script(
            "return /\\d\\d:\\d\\d:\\d\\d$/.test(document.getElementById('current').textContent)"))

    def processes(self):
        """The browser's processes: every descendant of its driver."""
        parents = {}
        for entry in Path("/proc").iterdir():
            if entry.name.isdigit():
                try:
                    stat = (entry / "stat").read_text()
                except OSError:
                    continue
                parents[int(entry.name)] = int(stat.rsplit(")", 1)[1].split()[1])
        found = {self.driver.service.process.pid}
        grown = True
        while grown:
            more = {pid for pid, parent in parents.items() if parent in found} - found
            found |= more
            grown = bool(more)
        return found - {self.driver.service.process.pid}

    def cpu(self):
        """CPU seconds of its renderers (its page's, and the idle one of the blank tab it
        opened with), of all its processes, and its page's main-thread tasks as the developer
        protocol counts them."""
        renderers = everything = 0.0
        for pid in self.processes():
            try:
                stat = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
                command = Path(f"/proc/{pid}/cmdline").read_bytes()
            except OSError:
                continue
            seconds = (int(stat[11]) + int(stat[12])) / TICKS
            everything += seconds
            if b"--type=renderer" in command and b"--top-chrome-webui" not in command:
                renderers += seconds
        metrics = self.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
        tasks = next(m["value"] for m in metrics if m["name"] == "TaskDuration")
        return renderers, everything, tasks

    def quit(self):
        self.driver.quit()


def second_of(text, moment_ms):
    """The wall-clock second, as Unix ms, whose local time the text shows: the one nearest
    the moment, so that a text a hair early or late across midnight finds its day."""
    moment = datetime.fromtimestamp(moment_ms / 1000)
    hours, minutes, seconds = (int(part) for part in text.split()[-1].split(":"))
    if "午後" in text:
        hours += 12
    shown = moment.replace(hour=hours % 24, minute=minutes, second=seconds, microsecond=0)
    nearest = min((shown + timedelta(days=day) for day in (-1, 0, 1)),
                  key=lambda day: abs(day.timestamp() * 1000 - moment_ms))
    return nearest.timestamp() * 1000


def percentile(values, share):
    ordered = sorted(values)
    return ordered[max(0, math.ceil(share * len(ordered)) - 1)]


def measure(name, script, address):
    """Opens the page in a browser of its own and returns, over SECONDS, the CPU it spent and
    what the page noted."""
    browser = Browser(name, script)
    try:
        browser.open(address)
        time.sleep(SETTLE_S)
        browser.driver.execute_script("window.changes = []; window.frameCount = 0")
        before = browser.cpu()
        time.sleep(SECONDS)
        spent = [end - start for start, end in zip(before, browser.cpu())]
        noted = browser.driver.execute_script("return [window.changes, window.frameCount]")
    finally:
        browser.quit()
    return spent, noted


def main():
    port = free_port()
    clock, view, _ = start_serving_clock(WORK, port)
    address = f"http://127.0.0.1:{port}/?t={view}"
    try:
        watched, (changes, _) = measure("watched", WATCH_SECONDS, address)
        redrawn, (_, frames) = measure("redrawn", REDRAW_EVERY_FRAME, address)
    finally:
        clock.terminate()
        clock.wait()
    spent = [watched, redrawn]
    if not changes:
        sys.exit("the page's current time never changed")

    # How late each change came after the second its text shows began: negative if early, and
    # 1000 or more if the text stayed a second behind.
    lags = [precise - second_of(text, precise) for precise, _, text in changes]
    wrong = [(text, datetime.fromtimestamp(precise / 1000).strftime("%H:%M:%S.%f")[:-3])
             for (precise, _, text), lag in zip(changes, lags) if not 0 <= lag < 1000]
    clocks_apart = [wall - precise for precise, wall, _ in changes]
    median = statistics.median(lags)
    print(f"the page's seconds over {SECONDS} s: {len(lags)} changes (one a second: "
          f"{SECONDS - 1}..{SECONDS + 1})")
    print(f"  ms after the wall clock's second: median {median:.1f}, 90th percentile "
          f"{percentile(lags, 0.9):.1f}, max {max(lags):.1f}, min {min(lags):.1f}")
    print(f"  text is the second of its moment: {len(lags) - len(wrong)} of {len(lags)}"
          + "".join(f"\n    shows {text} at {moment}" for text, moment in wrong[:10]))
    print(f"  Date.now() less timeOrigin + now(): {min(clocks_apart):.1f}.."
          f"{max(clocks_apart):.1f} ms")

    print(f"\nCPU over {SECONDS} s each, {frames / SECONDS:.1f} frames/s on the redrawn page:")
    print(f"  {'page':<24} {'renderer s':>10} {'browser s':>10} {'tasks s':>8}")
    for name, (renderer, everything, tasks) in zip(("the page", "redrawn every frame"), spent):
        print(f"  {name:<24} {renderer:>10.2f} {everything:>10.2f} {tasks:>8.3f}")
    ratio = spent[0][0] / spent[1][0] if spent[1][0] else math.inf
    print(f"  the page's renderer CPU is {ratio:.3f} x the redrawn page's")

    missed = []
    if abs(median) > LAG_TARGET_MS:
        missed.append(f"median lag {median:.1f} ms beyond {LAG_TARGET_MS} ms")
    if wrong:
        missed.append(f"{len(wrong)} changes showing another second")
    if len(lags) < SECONDS - 1:
        missed.append(f"only {len(lags)} changes in {SECONDS} s")
    if ratio >= 1:
        missed.append("the page costs no less than one redrawn every frame")
    print("\n" + ("MISSED: " + "; ".join(missed) if missed else "targets met"))
    sys.exit(1 if missed else 0)


main()
