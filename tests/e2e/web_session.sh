#!/usr/bin/env bash
# Runs the built program with its web server module in a real X session with a session bus, and
# checks the page it serves in headless Chromium (web_page.py): the clock's own span and time
# to the second, a message, phone, tablet and television sizes, the looks through yellow, red and
# the end's flash, the page coming back by itself after the clock is killed and started again,
# and the operator's page (/control): its refusals, its buttons, and the control token kept out
# of every request line. Usage: web_session.sh PROGRAM MODULE; with PAVRELO_RENEW_SCREENSHOTS=1 the phone and
# television screenshots replace those in docs/.
set -euo pipefail
source "$(dirname "$0")/clock_session.sh"
source "$(dirname "$0")/bus_session.sh"

cp "$2" "$work/app/pavrelo-web.so"
export PAVRELO_FAKETIME_LIB=$faketime_lib
# Debian's Selenium is installed for the system's Python, whatever else comes first on the path.
docs=()
[[ "${PAVRELO_RENEW_SCREENSHOTS:-}" == 1 ]] && docs=("$(cd "$(dirname "$0")/../.." && pwd)/docs")
/usr/bin/python3 "$(dirname "$0")/web_page.py" "$work" "${docs[@]}"
