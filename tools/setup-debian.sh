#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when missing.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev
    libzip-dev zlib1g-dev libdeflate-dev libpugixml-dev libfontconfig-dev
    fonts-dejavu-core
    # legacy documents (.doc, .dot, .rtf, .odt) are edited through LibreOffice's UNO
    # bridge: its C++ SDK at build time, the suite itself at run time
    libreoffice-dev libreoffice-dev-common libreoffice-writer-nogui
    # interop and benchmark checks: another reader of our output
    python3 python3-docx libreoffice-writer-nogui poppler-utils
    zip unzip
    # the fuzz preset: clang and its libFuzzer runtime
    clang libfuzzer-14-dev
    # driving the window under a virtual display for the README's screenshots
    xvfb xdotool
    # the Debian package and its check: manual pages, run-time dependencies, menu entry,
    # AppStream data, lintian
    help2man dpkg-dev file man-db desktop-file-utils appstream lintian
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
