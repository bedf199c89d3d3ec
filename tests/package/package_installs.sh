#!/usr/bin/env bash
# Installs the built Debian package with apt, checks that its files are where desktops and man
# look and that the installed program starts in a real X session as an ordinary user, keeping its
# settings in that user's home; then purges it and checks that nothing of it is left.
# Usage: package_installs.sh BUILD_DIR (the build scripts/package.sh makes the package in)
set -euo pipefail
build=$1
skip() { echo "SKIP: $*"; exit 77; }
[[ $(id -u) -eq 0 ]] || skip "installing a package needs root"
shopt -s nullglob
debs=("$build"/pavrelo_*.deb)
[[ ${#debs[@]} -eq 1 ]] || skip "no single package in $build (scripts/package.sh builds it)"
deb=$(realpath "${debs[0]}")
source "$(dirname "$0")/../../scripts/xvfb-display.sh"

work=$(mktemp -d)
pids=()
installed=
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [[ -z "$installed" ]] || apt_get purge pavrelo >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -qq "$@"; }

fields=$(dpkg-deb --field "$deb" Depends Recommends)
grep -q '^Depends:.*libqt6widgets6' <<<"$fields" || fail "Depends lacks the Qt libraries: $fields"
# The broker module's library, found in the module by the package's build.
grep -q '^Depends:.*libmosquitto1' <<<"$fields" || fail "Depends lacks libmosquitto: $fields"
grep -q '^Recommends: libcanberra0, sound-theme-freedesktop$' <<<"$fields" ||
    fail "Recommends: $fields"

installed=yes
apt_get install "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install"; }
pass "installed $(basename "$deb")"

version=$(/usr/bin/pavrelo --version)
package_version=$(dpkg-query -W -f='${Version}' pavrelo)
[[ "$version" =~ ^Pavrelo\ ([0-9.]+)$ && "${package_version%-*}." == "${BASH_REMATCH[1]}."* ]] ||
    fail "--version says '$version' in package $package_version"
pass "--version: $version"

share=/usr/share
expected=(
    "$share/applications/org.pavrelo.Pavrelo.desktop"
    "$share/metainfo/org.pavrelo.Pavrelo.metainfo.xml"
    "$share/dbus-1/interfaces/org.pavrelo.Pavrelo.Clock.xml"
    "$share/icons/hicolor/scalable/apps/pavrelo.svg"
    "$share/man/man1/pavrelo.1.gz"
    "$share/doc/pavrelo/copyright"
    "$share/doc/pavrelo/changelog.Debian.gz"
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("$share/icons/hicolor/${size}x${size}/apps/pavrelo.png")
done
for file in "${expected[@]}"; do
    [[ -f "$file" ]] || fail "not installed: $file"
    dpkg -S "$file" >/dev/null 2>&1 || fail "not the package's: $file"
done
pass "${#expected[@]} files in place"
[[ $(man -w pavrelo) == "$share/man/man1/pavrelo.1.gz" ]] || fail "man -w pavrelo: $(man -w pavrelo)"
desktop-file-validate "$share/applications/org.pavrelo.Pavrelo.desktop" ||
    fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$share/metainfo/org.pavrelo.Pavrelo.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; fail "appstreamcli validate"; }
pass "man finds the page; the desktop entry and metainfo validate"

# An ordinary user's session: root could write beside the program, which a user cannot.
chmod 755 "$work"
mkdir "$work/home" "$work/runtime"
chown nobody:nogroup "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
start_xvfb "$work"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
# A window mapped while the window manager is still taking over the screen can be lost between
# the two; a desktop's window manager is up before any program starts. Openbox names itself on
# the root window before it lists what it supports, and has taken the screen only by then.
deadline=$((SECONDS + 60))
until xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW; do
    ((SECONDS < deadline)) || fail "openbox never came up: $(cat "$work/openbox.log")"
    sleep 0.1
done
setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$work/home" \
    XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 /usr/bin/pavrelo --web 127.0.0.1:8741 \
    >"$work/clock.log" 2>&1 &
clock=$!
pids+=("$clock")

# The installed program's windows, mapped or not.
program_windows() { xwininfo -root -tree | awk '/\("pavrelo" "Pavrelo"\)/ {print $1}'; }

# What there was to see when the installed program did not do its part: the window tree, whether
# the program still runs and what it and any child of it wait in, and everything it printed.
report_clock() {
    echo "---- the window tree" >&2
    xwininfo -root -tree >&2 || true
    echo "---- the program's windows" >&2
    program_windows | while read -r id; do
        echo "$id $(xwininfo -id "$id" | grep -E 'Map State|-geometry' | tr -s ' \n' ' ')" >&2
    done || true
    echo "---- the program" >&2
    if kill -0 "$clock" 2>/dev/null; then
        ps -o pid,ppid,stat,etime,time,wchan:24,args -p "$clock" --ppid "$clock" >&2 || true
    else
        local status=0
        wait "$clock" || status=$?
        echo "pid $clock has ended, exit code $status" >&2
    fi
    echo "---- its output ($(wc -c <"$work/clock.log") bytes)" >&2
    cat "$work/clock.log" >&2
    echo "---- the window manager's output" >&2
    cat "$work/openbox.log" >&2
}

# A loaded machine can take long to start the program; the limit is there for a window that never
# comes. Until the display answers, xwininfo fails; that is only waited out.
window=
deadline=$((SECONDS + 120))
while ((SECONDS < deadline)); do
    window=$(program_windows | while read -r id; do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
    done | head -n1) || true
    [[ -n "$window" ]] && break
    kill -0 "$clock" 2>/dev/null || break
    sleep 0.1
done
[[ -n "$window" ]] || { report_clock; fail "no window of the installed program"; }
pass "the installed program's window is up ($window)"
# The web server's module is found where the package put it, and made its tokens on a first run.
token=$(awk -F= '/^ViewToken=/ {print $2}' "$work/home/.config/Pavrelo/Pavrelo.ini" 2>/dev/null)
[[ -n "$token" ]] || { report_clock; fail "no web tokens in the user's settings"; }
python3 - "$token" <<'EOF_STATUS' || fail "the installed web server does not answer"
import json, sys, urllib.request
with urllib.request.urlopen(f"http://127.0.0.1:8741/api/status?t={sys.argv[1]}", timeout=10) as reply:
    assert reply.status == 200 and "caption" in json.load(reply)
EOF_STATUS
pass "the installed program serves its page's status on --web"
kill -TERM "$clock"
status=0
wait "$clock" || status=$?
[[ $status -eq 0 ]] || { cat "$work/clock.log" >&2; fail "clock exit code $status"; }
settings="$work/home/.config/Pavrelo/Pavrelo.ini"
[[ -f "$settings" ]] || fail "no settings at $settings"
grep -q '^\[Form\]' "$settings" && grep -q '^\[Option\]' "$settings" ||
    fail "settings without [Form] and [Option]: $(cat "$settings")"
[[ ! -e /usr/bin/Pavrelo.ini ]] || fail "settings written beside the installed program"
pass "settings kept in ~/.config/Pavrelo/Pavrelo.ini"

dpkg -L pavrelo >"$work/listed"
apt_get purge pavrelo >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get purge"; }
installed=
left=()
while read -r path; do
    [[ "$path" == /. ]] && continue
    # Shared folders such as /usr/share/applications stay; anything of the package's own goes.
    if [[ -e "$path" && ! -d "$path" ]] || [[ -L "$path" ]] || [[ "$path" == */pavrelo && -d "$path" ]]; then
        left+=("$path")
    fi
done <"$work/listed"
[[ ${#left[@]} -eq 0 ]] || fail "left after purge: ${left[*]}"
[[ $(dpkg-query -W -f='${db:Status-Status}' pavrelo 2>/dev/null || echo not-installed) == not-installed ]] ||
    fail "dpkg still knows pavrelo after purge"
pass "purge left none of the $(wc -l <"$work/listed") listed paths"
