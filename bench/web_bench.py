"""What the page measurements share: the clock serving on loopback, and the headless Chromium
they drive."""

import shutil
import socket
import subprocess
import sys
import time
import urllib.error
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def web_setting(settings, key):
    """A key's value in the settings file, empty while it has none."""
    if not settings.exists():
        return ""
    for line in settings.read_text(encoding="utf-8", errors="replace").splitlines():
        if line.startswith(key + "="):
            return line.split("=", 1)[1].strip()
    return ""


def start_serving_clock(work, port):
    """Starts WORK's clock with a nine-hour limit, serving on the port; once it answers, the
    process, its view token and its control token."""
    settings = work / "app" / "Pavrelo.ini"
    settings.write_text("[Option]\nlimith=9\nlimitm=0\n", encoding="utf-8")
    with open(work / "clock.log", "ab") as log:
        clock = subprocess.Popen([str(work / "app" / "pavrelo"), "--web", f"127.0.0.1:{port}"],
                                 stdout=log, stderr=subprocess.STDOUT)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and clock.poll() is None:
        view, control = web_setting(settings, "ViewToken"), web_setting(settings, "ControlToken")
        if view and control:
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{port}/api/status?t={view}",
                                            timeout=5) as reply:
                    reply.read()
                return clock, view, control
            except (urllib.error.URLError, ConnectionError, TimeoutError):
                pass
        time.sleep(0.1)
    clock.kill()
    sys.exit(f"the clock never served on port {port}:\n{(work / 'clock.log').read_text()}")


def headless_chromium(profile, *arguments):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                     "--disable-extensions", "--no-first-run", f"--user-data-dir={profile}",
                     *arguments):
        options.add_argument(argument)
    driver = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    return webdriver.Chrome(service=Service(driver), options=options)
