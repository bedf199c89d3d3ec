"""Checks the clock's web page in headless Chromium against the running clock.

Usage: web_page.py WORK [DOCS]

Run by web_session.sh, which provides WORK (the program and its module in WORK/app, a display,
a session bus) and PAVRELO_FAKETIME_LIB. The page must show the clock's own span and current
time to the second, wake only once a second, show a message (flashing when asked), fit phones,
tablets and televisions, follow the looks through yellow, red and the end's flash, and come
back by itself after the clock is killed and started again. The operator's page (/control) must
refuse a missing or wrong token, change the clock with each of its buttons and show each change,
and never let the control token into a request line or a Referer. The phone and television
screenshots are saved in WORK, and copied to DOCS when it is given (to renew the README's).
"""

import json
import os
import re
import shutil
import socket
import subprocess
import sys
import time
import urllib.error
import urllib.request
from pathlib import Path

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

WORK = Path(sys.argv[1])
DOCS = Path(sys.argv[2]) if len(sys.argv) > 2 else None
APP = WORK / "app" / "pavrelo"
SETTINGS = WORK / "app" / "Pavrelo.ini"
FAKETIME_LIB = os.environ["PAVRELO_FAKETIME_LIB"]

PHONE = (390, 844)
TABLET_UPRIGHT = (820, 1180)
TABLET_FLAT = (1180, 820)
TELEVISION = (1920, 1080)
MESSAGE = "あと5分でまとめてください"
# Around a second's boundary the page may draw this much before or after the clock's second
# changes: a timer's lateness and the learnt offset's error.
BOUNDARY_SLACK_MS = 60
# Counts the page's wake-ups, and notes what its connections bring, before any of its own code
# runs; injected by the browser's developer protocol, which the page's Content-Security-Policy
# does not restrict.
PAGE_WATCH = """
window.wakeUps = {frames: 0, timers: 0};
const frame = window.requestAnimationFrame.bind(window);
window.requestAnimationFrame = (callback) =>
    frame((time) => { window.wakeUps.frames++; callback(time); });
const timer = window.setTimeout.bind(window);
window.setTimeout = (callback, ms, ...rest) =>
    timer(() => { window.wakeUps.timers++; callback(...rest); }, ms);

window.socketLog = [];
const note = (text) => {
    window.socketLog.push(`${Math.round(performance.now())} ${text}`);
    window.socketLog.splice(0, window.socketLog.length - 40);
};
const Socket = window.WebSocket;
window.WebSocket = function (...rest) {
    const socket = new Socket(...rest);
    socket.addEventListener("open", () => note("open"));
    socket.addEventListener("close", (event) => note(`close ${event.code}`));
    socket.addEventListener("message", (event) => {
        const data = JSON.parse(event.data);
        if (data.type === "status") {
            const s = data.status;
            note(`status ${s.state} ${s.style} flash ${s.flash} ${s.span}`);
        }
    });
    return socket;
};
window.WebSocket.prototype = Socket.prototype;
for (const name of ["CONNECTING", "OPEN", "CLOSING", "CLOSED"]) {
    window.WebSocket[name] = Socket[name];
}
"""

passed = 0


def fail(text):
    print(f"FAIL: {text}", file=sys.stderr)
    log = WORK / "clock.log"
    if log.exists():
        sys.stderr.write(log.read_text(errors="replace")[-4000:])
    sys.exit(1)


def ok(text):
    global passed
    passed += 1
    print(f"ok: {text}", flush=True)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


# ---- the clock


class Clock:
    def __init__(self):
        self.port = free_port()
        self.view_token = ""
        self.process = None

    def start(self, at, settings=None, *options):
        """Starts the clock at the faked wall-clock time and waits until it serves; settings
        None keeps the file as the last run left it, the web server's section included."""
        if settings is not None:
            SETTINGS.write_text(settings + self.web_section(), encoding="utf-8")
        env = dict(os.environ, LD_PRELOAD=FAKETIME_LIB, FAKETIME="@" + at)
        with open(WORK / "clock.log", "ab") as log:
            self.process = subprocess.Popen([str(APP), *options], env=env, stdout=log,
                                            stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                fail(f"the clock ended with {self.process.returncode} at start")
            self.view_token = self.setting("ViewToken")
            if self.view_token and self.status_or_none() is not None:
                return
            time.sleep(0.1)
        fail(f"the clock started at {at} never served on port {self.port}")

    def kill(self):
        self.process.kill()
        self.process.wait()

    def stop(self):
        self.process.terminate()
        if self.process.wait() != 0:
            fail(f"clock exit code {self.process.returncode}")

    def setting(self, key):
        if not SETTINGS.exists():
            return ""
        section = ""
        for line in SETTINGS.read_text(encoding="utf-8", errors="replace").splitlines():
            if line.startswith("["):
                section = line.strip()
            elif section == "[Web]" and line.startswith(key + "="):
                return line.split("=", 1)[1].strip()
        return ""

    def web_section(self):
        if not self.view_token:
            return ""
        return (f"[Web]\nListen={self.setting('Listen')}\nViewToken={self.view_token}\n"
                f"ControlToken={self.setting('ControlToken')}\n")

    def page_address(self):
        return f"http://127.0.0.1:{self.port}/?t={self.view_token}"

    def control_address(self, token=None):
        token = self.setting("ControlToken") if token is None else token
        fragment = f"#t={token}" if token else ""
        return f"http://127.0.0.1:{self.port}/control{fragment}"

    def status_or_none(self):
        address = f"http://127.0.0.1:{self.port}/api/status?t={self.view_token}"
        try:
            with urllib.request.urlopen(address, timeout=5) as reply:
                return json.loads(reply.read())
        except (urllib.error.URLError, ConnectionError, TimeoutError):
            return None

    def status(self):
        status = self.status_or_none()
        if status is None:
            fail("the clock's /api/status does not answer")
        return status

    def later(self, *options):
        """Hands options to the running clock as a later start does; -1 once taken."""
        result = subprocess.run([str(APP), *options], cwd=WORK, capture_output=True, text=True,
                                timeout=60)
        return result.returncode, result.stdout

    def forward(self, *options):
        code, _ = self.later(*options)
        if code != 255:
            fail(f"{' '.join(options)} not taken: exit code {code}")


# ---- the page


class Page:
    def __init__(self):
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                         "--disable-extensions", "--no-first-run",
                         f"--user-data-dir={WORK / 'chromium'}"):
            options.add_argument(argument)
        # Every request the browser makes, with its headers, as the developer protocol tells it.
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
        driver = shutil.which("chromedriver") or "/usr/bin/chromedriver"
        self.driver = webdriver.Chrome(service=Service(driver), options=options)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": PAGE_WATCH})

    def js(self, script):
        return self.driver.execute_script(script)

    def text(self, name):
        return self.js(f"return document.getElementById('{name}').textContent")

    def shown(self, name):
        return self.js(f"""const e = document.getElementById('{name}');
            return !e.hidden && e.getBoundingClientRect().height > 0""")

    def css(self, name, property_name):
        target = "document.body" if name == "body" else f"document.getElementById('{name}')"
        return self.js(f"return getComputedStyle({target}).getPropertyValue('{property_name}')")

    def wait(self, condition, seconds, what, poll=0.05):
        try:
            return WebDriverWait(self.driver, seconds, poll).until(lambda d: condition())
        except TimeoutException:
            state = self.js("""return [document.body.className,
                document.getElementById('lost').hidden ? '' : 'lost',
                ...window.socketLog].join('\\n')""")
            fail(f"{what}\n{state}")

    def open(self, address):
        self.driver.get(address)
        self.await_drawn()

    def await_drawn(self):
        self.wait(lambda: re.fullmatch(r"\+?\d+:\d\d(:\d\d)?", self.text("span"))
                  and re.search(r"\d\d:\d\d:\d\d$", self.text("current")), 20,
                  "the page never drew the span and the current time")

    def resize(self, size, fitted=True):
        """Gives the page's viewport the size, and waits until the page is fitted to it."""
        width, height = size
        self.driver.set_window_rect(width=width, height=height)
        inner = self.js("return [innerWidth, innerHeight]")
        self.driver.set_window_rect(width=2 * width - inner[0], height=2 * height - inner[1])
        if fitted:
            self.wait(lambda: self.js("return document.getElementById('board').dataset.fitted")
                      == f"{width}x{height}", 10, f"the page was not fitted to {width}x{height}")

    def await_next_second(self):
        shown = self.text("current")
        self.wait(lambda: self.text("current") != shown, 5, "the page's seconds stand still",
                  poll=0.02)

    def screenshot(self, name):
        path = WORK / name
        self.driver.save_screenshot(str(path))
        if DOCS is not None:
            DOCS.mkdir(exist_ok=True)
            shutil.copyfile(path, DOCS / name)

    def network_events(self):
        """The developer protocol's network events since the last call."""
        events = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"].startswith("Network."):
                events.append(message)
        return events

    def quit(self):
        self.driver.quit()


def span_seconds(text):
    """The seconds of a span as the room reads it: "8:26", "1:02:03", "+0:07"."""
    total = 0
    for part in text.removeprefix("+").split(":"):
        total = total * 60 + int(part)
    return total


def rgb(css):
    return tuple(int(part) for part in re.findall(r"\d+", css)[:3])


def luminance(colour):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(channel) for channel in rgb(colour))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """WCAG contrast of two CSS colours."""
    lighter, darker = sorted((luminance(a), luminance(b)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def clock_seconds_of_day(text):
    hours, minutes, seconds = (int(part) for part in text.split()[-1].split(":"))
    if "午後" in text:
        hours += 12
    return hours * 3600 + minutes * 60 + seconds


def span_at(status, second):
    """The clock's shown span at its second, from its status at an earlier one."""
    passed_seconds = second - status["clockMs"] // 1000
    if status["showsElapsed"]:
        seconds, step = status["elapsedSeconds"], status["elapsedStep"]
    else:
        seconds, step = status["remainingSeconds"], status["remainingStep"]
    return max(0, seconds + step * passed_seconds)


def check_same_as_clock(clock, page, samples):
    """Reads the page between two readings of the clock: its current time is one of the clock's
    seconds between them, and its span the clock's at that second."""
    for _ in range(samples):
        page.await_next_second()
        before = clock.status()
        span, current, caption = page.js("""return ['span', 'current', 'caption'].map(
            (name) => document.getElementById(name).textContent)""")
        after = clock.status()
        first = (before["clockMs"] - BOUNDARY_SLACK_MS) // 1000
        last = (after["clockMs"] + BOUNDARY_SLACK_MS) // 1000
        candidates = [second for second in range(first, last + 1)
                      if second % 86400 == clock_seconds_of_day(current)]
        if not candidates:
            fail(f"page time {current} outside the clock's {before['clockMs']}..."
                 f"{after['clockMs']}")
        if span_seconds(span) != span_at(before, candidates[0]):
            fail(f"page span {span} at {current}, the clock's {before['span']}..."
                 f"{after['span']}")
        expected = before["labels"]["overtime"] if before["overtime"] else before["caption"]
        if caption != expected:
            fail(f"page caption {caption}, the clock's {expected}")
    return span


def check_same_as_bus(clock, page):
    """The clock's own reading over the bus lies between two readings of the page."""
    page.await_next_second()
    first = span_seconds(page.text("span"))
    code, output = clock.later("--status")
    last = span_seconds(page.text("span"))
    found = re.search(r"\d\d:\d\d:\d\d", output)
    if code != 0 or not found:
        fail(f"--status gave {code}: {output}")
    own = span_seconds(found.group())
    if not min(first, last) <= own <= max(first, last):
        fail(f"the clock's own span {found.group()} not between the page's {first}s and {last}s")


def check_fits(page, size, name):
    """Nothing runs off the screen, and the span is as large as the width allows, or as half
    the height, less what the other rows need."""
    page.resize(size)
    overflow = page.js("""const b = document.getElementById('board');
        return [b.scrollWidth - b.clientWidth, b.scrollHeight - b.clientHeight]""")
    if max(overflow) > 1:
        fail(f"{name}: the page runs {overflow} pixels off the screen")
    span = page.js("return document.getElementById('span').getBoundingClientRect().toJSON()")
    width, height = size
    if span["width"] < 0.85 * 0.92 * width and span["height"] < 0.3 * height:
        fail(f"{name}: the span is only {span['width']:.0f}x{span['height']:.0f}")
    for label in ("caption", "current", "message"):
        box = page.js(f"return document.getElementById('{label}').getBoundingClientRect()"
                      ".toJSON()")
        if page.shown(label) and (box["left"] < 0 or box["right"] > width or box["top"] < 0
                                  or box["bottom"] > height or box["height"] < 16):
            fail(f"{name}: {label} at {box}")
    return span


# ---- the checks


def check_first_view(clock, page):
    page.open(clock.page_address())
    check_same_as_clock(clock, page, 3)
    check_same_as_bus(clock, page)
    if page.text("end") != clock.status()["end"]:
        fail(f"end {page.text('end')} beside the clock's {clock.status()['end']}")
    ok("span, caption, end and current time are the clock's own, to the second")
    with open(f"/proc/{clock.process.pid}/maps", encoding="utf-8") as maps:
        tls = sorted({line.split()[-1] for line in maps if "libssl" in line or "libcrypto" in line})
    if tls:
        fail(f"the clock serving plain HTTP has loaded {tls}")
    ok("serving the page and its WebSocket has loaded no TLS library")

    woken = page.js("return Object.assign({}, window.wakeUps)")
    for _ in range(3):
        page.await_next_second()
    now = page.js("return window.wakeUps")
    if now["frames"] != woken["frames"] or now["timers"] - woken["timers"] > 3 * 2:
        fail(f"the page woke {woken} then {now} over three seconds")
    ok(f"the page wakes once a second, not every frame: {now['timers'] - woken['timers']} "
       "timers in three seconds")


def check_message(clock, page):
    clock.forward("--message", MESSAGE)
    page.wait(lambda: page.shown("message") and page.text("message") == MESSAGE, 10,
              "the message did not come to the page")
    sizes = {}
    for size, name in ((PHONE, "phone"), (TABLET_UPRIGHT, "tablet upright"),
                       (TABLET_FLAT, "tablet"), (TELEVISION, "television")):
        span = check_fits(page, size, name)
        message = float(page.css("message", "font-size").removesuffix("px"))
        span_font = float(page.css("span", "font-size").removesuffix("px"))
        if not 16 <= message < span_font:
            fail(f"{name}: message at {message}px beside the span at {span_font}px")
        sizes[name] = f"{span['width']:.0f}x{span['height']:.0f}"
        if size == PHONE:
            page.screenshot("web-phone.png")
        elif size == TELEVISION:
            page.screenshot("web-tv.png")
    ok(f"the message beneath the span, all fitted: spans {sizes}")

    clock.forward("--message", MESSAGE, "--flash")

    def message_look(framed):
        """The class and the colours read at one moment, the swap being due any time."""
        look = page.js("""const m = document.getElementById('message');
            const style = getComputedStyle(m);
            return [m.classList.contains('framed'), style.backgroundColor, style.color]""")
        return look if look[0] == framed else None

    # The band filled with the texts' colour, then the field's within its frame, and back.
    for framed in (False, True, False):
        look = page.wait(lambda: message_look(framed), 5,
                         f"the flashing message never turned {'framed' if framed else 'filled'}")
        expected = (["rgb(0, 0, 0)", "rgb(230, 230, 230)"] if framed else
                    ["rgb(230, 230, 230)", "rgb(0, 0, 0)"])
        if look[1:] != expected:
            fail(f"flashing message in {look}")
    clock.forward("--clear-message")
    page.wait(lambda: not page.shown("message"), 10, "the message stayed after it was cleared")
    ok("a flashing message's band turns framed and filled every second, and goes when cleared")


def check_reconnection(clock, page):
    page.resize(PHONE)
    last = page.text("span")
    clock.kill()
    page.wait(lambda: page.shown("lost") and page.text("lost") == "接続が切れました", 15,
              "no notice that the connection is lost")
    page.await_next_second()
    ok("the clock killed: 接続が切れました, and the page counts on")

    clock.start("2026-12-15 10:20:00")
    page.wait(lambda: not page.shown("lost"), 30, "the notice stayed once the clock was back")
    span = check_same_as_clock(clock, page, 3)
    if span == last:
        fail(f"the page still shows {span} from before")
    ok(f"the clock started again: the notice is gone and the page shows its {span}")


def check_exam(clock, page):
    clock.forward("--subject", "数学", "--paper", "第1部", "--centre", "12345", "--allowances",
                  "25%,+15", "--stop")
    page.wait(lambda: page.shown("examSubject") and page.shown("stopped"), 10,
              "no exam layout, or no 中断中, on the page")
    exam = clock.status()["exam"]
    times = page.js("""return [...document.querySelectorAll('#examTimes > span')].map(
        (cell) => cell.textContent)""")
    expected = ["開始", clock.status()["start"], "終了", clock.status()["end"]]
    for finish, word in zip(exam["finishes"], ("25%延長", "15分延長")):
        expected += [word, finish["finish"]]
    if times != expected:
        fail(f"exam times {times}, the clock's {expected}")
    titles = [page.text(name) for name in ("examSubject", "examPaper", "examCentre")]
    if titles != ["数学", "第1部", "試験場 12345"]:
        fail(f"exam titles {titles}")
    standing = check_same_as_clock(clock, page, 2)
    page.await_next_second()
    if page.text("span") != standing:
        fail(f"the span runs on from {standing} to {page.text('span')} while stopped")
    for size, name in ((PHONE, "phone"), (TELEVISION, "television")):
        check_fits(page, size, name)
    ok(f"the exam layout with its finishes {times} and 中断中, the span standing")
    clock.stop()


# Every look the page can take, read from its computed styles in one go: the looks' classes on
# the body in both themes, flashed or not, the message's band filled and framed.
ALL_LOOKS = """
const body = document.body;
const before = body.className;
const message = document.getElementById('message');
const colour = (id, property) => getComputedStyle(document.getElementById(id))[property];
const looks = [];
for (const theme of ['', 'light']) {
    for (const style of ['normal', 'waiting', 'yellow', 'red', 'overtime']) {
        for (const flash of ['', 'inverted']) {
            body.className = [style, theme, flash].filter(Boolean).join(' ');
            const field = getComputedStyle(body).backgroundColor;
            const look = {name: body.className, field, span: colour('span', 'color'), texts: {}};
            for (const id of ['caption', 'itemTitle', 'nextItem', 'endWord', 'end', 'currentWord',
                              'current', 'examSubject', 'examCentre', 'syncNotice']) {
                look.texts[id] = [colour(id, 'color'), field];
            }
            look.texts.stopped = [colour('stopped', 'color'), colour('stopped', 'backgroundColor')];
            for (const framed of [false, true]) {
                message.classList.toggle('framed', framed);
                look.texts[framed ? 'message framed' : 'message'] =
                    [colour('message', 'color'), colour('message', 'backgroundColor')];
            }
            message.classList.remove('framed');
            looks.push(look);
        }
    }
}
body.className = before;
return looks;
"""


def check_contrast_everywhere(page):
    """The span's digits at 7:1 at least against the field in every look of both themes, every
    other text at 4.5:1 against what it stands on."""
    looks = page.js(ALL_LOOKS)
    if len(looks) != 20 or len({look["field"] for look in looks}) < 8:
        fail(f"the looks did not take: {[look['field'] for look in looks]}")
    least = 21
    for look in looks:
        ratio = contrast(look["span"], look["field"])
        least = min(least, ratio)
        if ratio < 7:
            fail(f"{look['name']}: span {look['span']} on {look['field']} at {ratio:.2f}:1")
        for name, (ink, ground) in look["texts"].items():
            ratio = contrast(ink, ground)
            if ratio < 4.5:
                fail(f"{look['name']}: {name} {ink} on {ground} at {ratio:.2f}:1")
    ok(f"every look of both themes keeps the span at 7:1 or more (least {least:.2f}:1) and "
       "every other text at 4.5:1")


def check_looks(clock, page):
    """At ten times the real rate the four minutes run through yellow (two minutes before the
    end), red (one minute) and the end in about twenty-four seconds: twelve for the page to
    find the clock again before the yellow. The span counts down, so that the overtime reads
    as such."""
    clock.start("2026-12-15 10:00:45 x10",
                "[Option]\nlimith=0\nlimitm=4\nwarning=1\nwarnyllw=2\nwarnred=1\n",
                "--remaining")
    page.resize(TABLET_FLAT)

    def looks():
        return tuple(page.js("""return [getComputedStyle(document.getElementById('span')).color,
            getComputedStyle(document.body).backgroundColor]"""))

    black = "rgb(0, 0, 0)"
    page.wait(lambda: looks() == ("rgb(255, 214, 0)", black), 40, f"no yellow: {looks()}")
    page.wait(lambda: looks() == ("rgb(255, 105, 105)", black), 40, f"no red: {looks()}")
    # The flash swaps the field and the digits of the moment: the overtime's white digits, or
    # the red's if the flash came first.
    page.wait(lambda: looks()[1] in ("rgb(255, 255, 255)", "rgb(255, 105, 105)"), 40,
              "no flash at the end", poll=0.02)
    page.wait(lambda: looks() == ("rgb(255, 255, 255)", "rgb(120, 0, 30)"), 10,
              f"no deep red overtime after the flash: {looks()}")
    ok("yellow, red, the end's flash, then the deep red overtime")

    page.await_next_second()
    caption, span = page.text("caption"), page.text("span")
    status = clock.status()
    if caption != "超過" or not re.fullmatch(r"\+\d+:\d\d", span):
        fail(f"the overtime reads {caption} {span}")
    if not status["overtime"] or status["labels"]["overtime"] != caption:
        fail(f"the clock's status says overtime {status['overtime']}")
    ok(f"the overtime reads {caption} {span}")

    page.driver.refresh()
    page.await_drawn()
    if "inverted" in page.js("return document.body.className"):
        fail("a page opened after the end flashes on its first status")
    ok("a page opened after the end does not flash")
    clock.stop()


# ---- the operator's page


def open_control(page, address):
    # A new document each time: a change of the fragment alone loads nothing.
    page.driver.get("about:blank")
    page.driver.get(address)


def check_control_refusals(clock, page):
    open_control(page, clock.control_address(""))
    page.wait(lambda: page.shown("refusal") and page.text("refusal") == "トークンがありません", 10,
              "no refusal on the operator's page without a token")
    if page.shown("panel"):
        fail("the operator's buttons are shown without a token")
    wrong = "0" * 32
    open_control(page, clock.control_address(wrong))
    page.wait(lambda: page.shown("refusal") and page.text("refusal") == "トークンが違います", 10,
              "no refusal on the operator's page with a wrong token")
    ok("the operator's page without a token or with a wrong one: トークンがありません, "
       "トークンが違います")


def press(page, button):
    page.js(f"document.getElementById('{button}').click()")


def await_clock(clock, condition, what):
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        status = clock.status()
        if condition(status):
            return status
        time.sleep(0.05)
    fail(f"{what}: the clock's {clock.status()}")


def end_shown(status):
    """The end as the operator's page writes it: the clock gives it to the second when it is not
    on a whole minute."""
    return status["end"]


def check_control_buttons(clock, page):
    open_control(page, clock.control_address())
    page.wait(lambda: page.shown("panel") and re.fullmatch(r"\d+:\d\d(:\d\d)?",
                                                            page.text("span")), 20,
              "the operator's page never drew the span")
    if page.js("return document.documentElement.scrollWidth") > PHONE[0]:
        fail("the operator's page runs off a phone's width")
    height = page.js("return document.getElementById('startNow').getBoundingClientRect().height")
    if height < 48:
        fail(f"the buttons are {height}px high, too small to touch")

    press(page, "previous")
    page.wait(lambda: page.shown("answer") and page.text("answer").startswith("できませんでした"),
              10, "the clock's refusal of 前へ without a programme is not shown")
    ok(f"a refusal is shown: {page.text('answer')}")

    before = clock.status()["endIso"]
    press(page, "startNow")
    started = await_clock(clock, lambda s: s["endIso"] != before, "今すぐ開始 did not start")
    page.wait(lambda: page.text("end") == end_shown(started), 10,
              f"the page's end {page.text('end')} is not the clock's {end_shown(started)}")
    if page.shown("answer"):
        fail(f"an answer stays after a button that was done: {page.text('answer')}")
    ok(f"今すぐ開始: the clock and the page end at {page.text('end')}")

    press(page, "plusMinute")
    later = await_clock(clock, lambda s: s["endIso"] != started["endIso"], "+1分 did not move")
    page.wait(lambda: page.text("end") == end_shown(later), 10, "+1分 not shown on the page")
    press(page, "minusMinute")
    back = await_clock(clock, lambda s: s["endIso"] == started["endIso"], "−1分 did not move")
    page.wait(lambda: page.text("end") == end_shown(back), 10, "−1分 not shown on the page")
    ok(f"+1分 to {end_shown(later)} and −1分 back to {end_shown(back)}")

    press(page, "stopResume")
    await_clock(clock, lambda s: s["stopped"], "停止 did not stop the clock")
    page.wait(lambda: page.shown("stopped") and page.text("stopResume") == "再開", 10,
              "中断中 and 再開 not on the page")
    code, line = clock.later("--status")
    if code != 0:
        fail(f"--status gave {code}: {line}")
    # Both stand: the page's span is the clock's, whenever either is read.
    page.wait(lambda: span_seconds(page.text("span")) == span_seconds(clock.status()["span"]),
              10, "the page's span is not the stopped clock's")
    standing = page.text("span")
    press(page, "stopResume")
    await_clock(clock, lambda s: not s["stopped"], "再開 did not resume the clock")
    page.wait(lambda: not page.shown("stopped") and page.text("stopResume") == "停止", 10,
              "中断中 stayed on the page")
    page.wait(lambda: page.text("span") != standing, 5, "the span stands after 再開")
    ok(f"停止 (--status: {line.strip()}), the span standing at {standing}, and 再開")

    page.driver.find_element("id", "messageText").send_keys(MESSAGE)
    press(page, "flash")
    press(page, "showMessage")
    await_clock(clock, lambda s: s["message"] == {"text": MESSAGE, "flash": True},
                "the message did not reach the clock")
    page.wait(lambda: page.shown("message") and MESSAGE in page.text("message"), 10,
              "the message not on the operator's page")
    press(page, "clearMessage")
    await_clock(clock, lambda s: s["message"] is None, "消去 did not clear the message")
    page.wait(lambda: not page.shown("message"), 10, "the message stayed on the operator's page")
    ok("a flashing message shown and cleared")

    press(page, "openAudience")
    await_clock(clock, lambda s: s["audience"], "開く did not open the audience display")
    page.wait(lambda: page.text("audienceState") == "観客用表示: 表示中", 10,
              "the open display not on the page")
    press(page, "closeAudience")
    await_clock(clock, lambda s: not s["audience"], "閉じる did not close the audience display")
    page.wait(lambda: page.text("audienceState") == "観客用表示: 閉じています", 10,
              "the closed display not on the page")
    if page.text("serverState") != "サーバー: 受付中":
        fail(f"the server's state reads {page.text('serverState')}")
    ok("観客用表示 開く and 閉じる, and the server listening")

    programme = WORK / "control.csv"
    programme.write_text("タイトル,時間\n開会,0:05\n基調講演,0:40\n", encoding="utf-8")
    clock.forward("--programme", str(programme))
    press(page, "next")
    await_clock(clock, lambda s: s["item"] and s["item"]["title"] == "開会", "次へ did not start")
    page.wait(lambda: page.text("itemTitle") == "1/2 開会" and page.text("nextItem") == "次: 基調講演",
              10, "the item and the next not on the page")
    press(page, "next")
    await_clock(clock, lambda s: s["item"]["title"] == "基調講演", "次へ did not move on")
    page.wait(lambda: page.text("itemTitle") == "2/2 基調講演", 10, "the second item not shown")
    press(page, "previous")
    await_clock(clock, lambda s: s["item"]["title"] == "開会", "前へ did not move back")
    page.wait(lambda: page.text("itemTitle") == "1/2 開会", 10, "前へ not shown on the page")
    page.screenshot("web-control.png")
    ok("次へ, 次へ and 前へ through a programme, its item and the next on the page")

    clock.forward("--renew-web-tokens")
    press(page, "plusMinute")
    page.wait(lambda: page.shown("refusal") and page.text("refusal") == "トークンが違います", 10,
              "no refusal once the tokens were renewed")
    ok("the tokens renewed: the next button is refused, トークンが違います")


def check_control_token_stays_hidden(page, tokens):
    events = page.network_events()
    lines = []
    for event in events:
        params = event["params"]
        url = params.get("request", {}).get("url") or params.get("url")
        if url:
            lines.append(url)
        headers = dict(params.get("request", {}).get("headers", {}))
        headers.update(params.get("headers", {}))
        referer = headers.get("Referer") or headers.get("referer") or ""
        if any(token in referer for token in tokens):
            fail(f"a Referer carries the control token: {referer}")
    if not any("/api/apply" in line for line in lines) or not any("/api/ws" in line
                                                                 for line in lines):
        fail(f"the network log misses the page's requests: {lines}")
    for line in lines:
        if any(token in line for token in tokens):
            fail(f"a request line carries the control token: {line}")
    ok(f"the control token in none of {len(lines)} request lines, nor in a Referer")


def check_venue(clock, page):
    """The venue's overview without a broker: no room, said so, its script run under the policy."""
    clock.start("2026-12-15 10:00:00", "[Option]\nlimith=0\nlimitm=45\n")
    page.driver.get("about:blank")
    page.driver.get(f"http://127.0.0.1:{clock.port}/venue?t={clock.view_token}")
    page.wait(lambda: page.shown("empty") and page.text("empty") == "会場の時計はありません", 10,
              "the venue's overview never said it has no room")
    if page.shown("rooms"):
        fail("the venue's overview shows a table without a room")
    ok("the venue's overview without rooms: 会場の時計はありません")
    clock.stop()


def check_control(clock, page):
    # Begun before the clock starts, so that a start now moves the end whatever second it comes.
    clock.start("2026-12-15 11:00:00", "[Option]\nlimith=0\nlimitm=30\n", "--start", "10:50")
    token = clock.setting("ControlToken")
    page.resize(PHONE, fitted=False)
    page.network_events()
    check_control_refusals(clock, page)
    check_control_buttons(clock, page)
    check_control_token_stays_hidden(page, [token])
    clock.stop()


def check_light_theme(clock, page):
    clock.start("2026-12-15 10:00:00",
                "[Option]\nlimith=0\nlimitm=45\n[Audience]\nTheme=light\n")
    page.resize(PHONE, fitted=False)
    page.open(clock.page_address())
    if clock.status()["theme"] != "light" or "light" not in page.js(
            "return document.body.className"):
        fail(f"the light theme did not reach the page: {page.js('return document.body.className')}")
    field = page.js("return getComputedStyle(document.body).backgroundColor")
    span = page.css("span", "color")
    if (field, span) != ("rgb(255, 255, 255)", "rgb(0, 0, 0)"):
        fail(f"the light theme shows {span} on {field}")
    ok("[Audience] Theme=light: the page dark on white, as the room's display")
    clock.stop()


def main():
    clock = Clock()
    clock.start("2026-12-15 10:00:00", "[Option]\nlimith=0\nlimitm=45\n", "--web",
                f"127.0.0.1:{clock.port}")
    page = Page()
    try:
        page.resize(PHONE, fitted=False)
        check_first_view(clock, page)
        check_message(clock, page)
        check_reconnection(clock, page)
        check_exam(clock, page)
        check_contrast_everywhere(page)
        check_looks(clock, page)
        check_venue(clock, page)
        check_control(clock, page)
        check_light_theme(clock, page)
    finally:
        page.quit()
        if clock.process.poll() is None:
            clock.kill()
    print(f"{passed} passed, 0 failed")


main()
