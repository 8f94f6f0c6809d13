#!/usr/bin/env bash
# Drives the real program under a virtual X display and writes docs/main-window.png and
# docs/format-dialog.png. Needs xvfb and xdotool, python3-docx for the sample inputs, and a
# dev build with the screengrab tool:
#     cmake --build --preset dev --target folioquill screengrab && tools/take-screenshots.sh
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/out" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
/usr/bin/python3 - "$work/in" <<'PY'
import sys, docx
for name in ("Meeting notes", "Offer letter", "Quarterly report"):
    document = docx.Document()
    document.add_heading(name, 1)
    document.add_paragraph("Body text of " + name)
    document.save(f"{sys.argv[1]}/{name}.docx")
PY
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
grab="$repo/build/dev/tools/screengrab/screengrab"
"$repo/build/dev/src/app/folioquill" &
program=$!
sleep 3
window=$(xdotool search --name '^Folioquill$' | head -1)
# Positions are those of the window's designed size at the top left of the screen.
xdotool mousemove 148 457 click 1; sleep 1.5
xdotool type --delay 20 "$work/in/"; xdotool key Return; sleep 1
xdotool type --delay 20 '"Meeting notes.docx" "Offer letter.docx" "Quarterly report.docx"'
xdotool key Return; sleep 1
xdotool mousemove 800 120 click 1; xdotool type --delay 20 "CONFIDENTIAL - Draft"
xdotool mousemove 800 395 click 1; xdotool type --delay 20 "Prepared by the legal team"
xdotool mousemove 278 600 click 1; xdotool key ctrl+a; xdotool type --delay 20 "$work/out/"
sleep 0.5
"$grab" "$repo/docs/main-window.png" "$window"
xdotool mousemove 959 249 click 1; sleep 2
dialog=$(xdotool search --name '^Format Header Text$' | head -1)
"$grab" "$repo/docs/format-dialog.png" "$dialog"
kill "$program"
