"""Reads the clocks of the running Pavrelo through AT-SPI, as a screen reader does.

Usage: read_clocks.py SECONDS NAME...

Waits up to SECONDS for the application and for one described label of each accessible NAME,
then prints for each, in the order given, one line: name, description and text, separated by
tabs. A label that offers no text prints "-" in its place. Exits 1 when the application or a
clock cannot be found in time.
"""

import sys
import time

import pyatspi
from gi.repository import GLib


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and (app.name or "").lower() == "pavrelo":
            return app
    return None


def labels(node):
    for child in node:
        if child is None:
            continue
        if child.getRole() == pyatspi.ROLE_LABEL:
            yield child
        yield from labels(child)


def text_of(node):
    if "Text" not in pyatspi.listInterfaces(node):
        return "-"
    return node.queryText().getText(0, -1)


def clocks(app, names):
    # A clock and the caption above it may share a name; the clock is the described one.
    found = {}
    for label in labels(app):
        if label.name in names and label.description:
            found.setdefault(label.name, []).append(label)
    return found


def main():
    seconds = float(sys.argv[1])
    names = sys.argv[2:]
    deadline = time.monotonic() + seconds
    app, found = None, {}
    while time.monotonic() < deadline:
        try:
            app = application()
            found = clocks(app, names) if app is not None else {}
            if all(len(found.get(name, [])) == 1 for name in names):
                lines = [f"{c.name}\t{c.description}\t{text_of(c)}"
                         for c in (found[name][0] for name in names)]
                print("\n".join(lines))
                return 0
        except (GLib.GError, LookupError):
            pass  # the window is still being built; read it again
        time.sleep(0.2)
    if app is None:
        print("no application pavrelo on the accessibility bus", file=sys.stderr)
    else:
        counts = {name: len(found.get(name, [])) for name in names}
        print(f"described labels found by name: {counts}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
