#!/usr/bin/env bash
# Drives the real program under a virtual X display and writes the README's screenshots:
# docs/main-window.png, docs/format-dialog.png, docs/run-progress.png (a run under way,
# with "n of N" and Stop) and docs/run-summary.png (the summary that ends it). Needs xvfb,
# xdotool and openbox (apt-get install xvfb xdotool openbox), python3-docx for the sample
# inputs, and a dev build with the screengrab tool:
#     cmake --build --preset dev --target folioquill screengrab && tools/take-screenshots.sh
# Without a window manager the virtual display gives no window the keyboard focus, so the
# script starts openbox on the display it makes itself.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
for tool in xvfb-run xdotool openbox; do
    if ! command -v "$tool" >/dev/null; then
        echo "take-screenshots: $tool is missing (apt-get install xvfb xdotool openbox)" >&2
        exit 1
    fi
done
if [ -z "${DISPLAY:-}" ]; then
    FOLIOQUILL_SCREENSHOT_DISPLAY=own exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

work=$(mktemp -d)
program=
manager=
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    [ -n "$manager" ] && kill "$manager" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
if [ "${FOLIOQUILL_SCREENSHOT_DISPLAY:-}" = own ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    manager=$!
    sleep 1
fi

# Three documents for the window; for the run a few hundred (so it lasts long enough to be
# seen), two of the same name in different folders and one file that is not a document.
mkdir -p "$work/three" "$work/many/2025" "$work/out" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
/usr/bin/python3 - "$work" <<'PY'
import shutil, sys, docx
work = sys.argv[1]
names = ["Meeting notes", "Offer letter", "Quarterly report", "Supplier contract",
         "Board minutes", "Project plan"]
for name in names:
    document = docx.Document()
    document.add_heading(name, 1)
    document.add_paragraph("Body text of " + name)
    document.save(f"{work}/many/{name}.docx")
for name in names[:3]:
    shutil.copy(f"{work}/many/{name}.docx", f"{work}/three/{name}.docx")
for number in range(1, 301):
    shutil.copy(f"{work}/many/{names[number % len(names)]}.docx",
                f"{work}/many/Letter {number:03}.docx")
shutil.copy(f"{work}/many/Offer letter.docx", f"{work}/many/2025/Offer letter.docx")
with open(f"{work}/many/Visitor log.docx", "w") as damaged:
    damaged.write("A list of visitors, saved as plain text\n")
PY

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
grab="$repo/build/dev/tools/screengrab/screengrab"
folioquill="$repo/build/dev/src/app/folioquill"

# Waits up to $1 seconds for a visible window of the program other than the main window.
waitForDialog() {
    for _ in $(seq $(($1 * 5))); do
        for id in $(xdotool search --onlyvisible --pid "$program" 2>/dev/null || true); do
            if [ "$id" != "${window:-}" ]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.2
    done
    echo "take-screenshots: no dialog appeared within $1 seconds" >&2
    return 1
}

startProgram() {
    window=
    "$folioquill" "$@" &
    program=$!
    for _ in $(seq 50); do
        window=$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | head -1 || true)
        [ -n "$window" ] && break
        sleep 0.2
    done
    [ -n "$window" ] || { echo "take-screenshots: the window did not appear" >&2; exit 1; }
    sleep 1
}

stopProgram() {
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=
}

# Positions inside the main window at its designed size.
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.3
}

typeJob() {
    click 797 113
    xdotool type --delay 20 "CONFIDENTIAL - Draft"
    click 797 368
    xdotool type --delay 20 "Page {PAGE} of {NUMPAGES}"
    click 275 600
    xdotool key ctrl+a
    xdotool type --delay 20 "$work/out/"
    sleep 0.5
}

startProgram "$work/three/Meeting notes.docx" "$work/three/Offer letter.docx" \
    "$work/three/Quarterly report.docx"
typeJob
"$grab" "$repo/docs/main-window.png" "$window"
click 959 232
dialog=$(waitForDialog 10)
sleep 1
"$grab" "$repo/docs/format-dialog.png" "$dialog"
xdotool key Escape
stopProgram

startProgram "$work/many"
typeJob
click 716 608
# Taken once a few dozen results are written: the run is well under way.
for _ in $(seq 300); do
    [ "$(find "$work/out" -type f | wc -l)" -ge 40 ] && break
    sleep 0.1
done
"$grab" "$repo/docs/run-progress.png" "$window"
# The file that is not a document is named in a message near the end; then comes the
# summary.
message=$(waitForDialog 120)
xdotool windowactivate --sync "$message" key Return
for _ in $(seq 50); do
    xdotool search --onlyvisible --pid "$program" 2>/dev/null | grep -qx "$message" || break
    sleep 0.2
done
summary=$(waitForDialog 120)
# Wide enough for the report's lines.
xdotool windowsize --sync "$summary" 900 430
sleep 1
"$grab" "$repo/docs/run-summary.png" "$summary"
stopProgram
