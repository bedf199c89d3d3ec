#!/usr/bin/env bash
# The manual page's options are those that pavrelo --help lists, no more and no fewer, and its
# FILES section names the settings file with each section it may hold.
# Usage: man_page_lists_options.sh PROGRAM MANPAGE.gz
set -euo pipefail
program=$1
page=$2

# The option names at the start of a line, as "-h, --help <value>" lists them.
option_names() {
    grep -oE '^(-[A-Za-z0-9]|--[A-Za-z0-9][A-Za-z0-9-]*)(, (-[A-Za-z0-9]|--[A-Za-z0-9][A-Za-z0-9-]*))*' |
        tr ',' '\n' | tr -d ' ' | sort -u
}

# Each option of --help is a line indented by two spaces under "Options:".
help_options=$("$program" --help | awk '/^Options:/ {inside=1; next} inside && /^  -/' |
    sed 's/^ *//' | option_names)
# Each of the manual page's options is the line after a .TP in its OPTIONS section.
roff=$(gzip -dc "$page")
page_options=$(awk '/^\.SH / {inside = ($2 == "OPTIONS")} inside && previous == ".TP" {print} \
    {previous = $0}' <<<"$roff" | sed -E 's/\\f[BRIP]//g; s/\\-/-/g' | option_names)

[[ -n "$help_options" ]] || { echo "FAIL: --help lists no options"; exit 1; }
if [[ "$help_options" != "$page_options" ]]; then
    echo "FAIL: the manual page's options differ from --help's (< --help, > manual page):"
    diff <(echo "$help_options") <(echo "$page_options") || true
    exit 1
fi

files=$(awk '/^\.SH / {inside = ($2 == "FILES")} inside' <<<"$roff")
for expected in '~/.config/Pavrelo/Pavrelo.ini' '[Form]' '[Option]' '[Audience]' '[Sound]' \
    '[Programme]' '[Exam]'; do
    grep -qF -- "$expected" <<<"$files" || { echo "FAIL: FILES does not name $expected"; exit 1; }
done
echo "manual page lists the $(wc -l <<<"$help_options") options of --help and the settings file"
