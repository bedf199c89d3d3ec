#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs the program from there.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
pid=

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in bin/pavrelo share/applications/org.pavrelo.Pavrelo.desktop \
    share/metainfo/org.pavrelo.Pavrelo.metainfo.xml \
    share/icons/hicolor/scalable/apps/pavrelo.svg \
    share/icons/hicolor/16x16/apps/pavrelo.png share/icons/hicolor/256x256/apps/pavrelo.png; do
    [[ -f "$work/prefix/$file" ]] || { echo "not installed: $file"; exit 1; }
done
grep -q '<release version="1.0.0"' "$work/prefix/share/metainfo/org.pavrelo.Pavrelo.metainfo.xml"

mkdir -m 700 "$work/runtime" "$work/home"
# An ordinary user cannot write into the prefix; root can, so the file may land in either place.
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="pavrelo.instance.debug=true" \
    "$work/prefix/bin/pavrelo" 2>"$work/log" &
pid=$!
for _ in $(seq 100); do
    grep -q "pavrelo.instance: listening" "$work/log" && break
    sleep 0.1
done
grep -q "pavrelo.instance: listening" "$work/log" || { cat "$work/log"; exit 1; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[[ $status -eq 0 ]] || { echo "exit code $status"; exit 1; }
if [[ -w "$work/prefix/bin" ]]; then
    settings="$work/prefix/bin/Pavrelo.ini"
else
    settings="$work/home/.config/Pavrelo/Pavrelo.ini"
fi
grep -q '^showpast=1$' "$settings" || { echo "no settings at $settings"; exit 1; }
echo "installed program ran and saved $settings"
