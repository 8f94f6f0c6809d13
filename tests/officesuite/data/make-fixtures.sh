#!/usr/bin/env bash
# Makes the legacy-format fixtures from the flat OpenDocument sources beside this script,
# with LibreOffice's own export filters. Run from this folder; the results are committed.
set -euo pipefail
cd "$(dirname "$0")"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
convert() { # source, target extension, filter
    soffice -env:UserInstallation=file://"$profile" --headless --norestore \
        --convert-to "$2:$3" --outdir . "sources/$1.fodt" >/dev/null
}
convert header-footer-firstpage doc "MS Word 97"
convert no-header doc "MS Word 97"
convert letter-template dot "MS Word 97 Vorlage"
convert rich-text rtf "Rich Text Format"
convert open-document odt writer8
convert table-picture doc "MS Word 97"
convert header-template doc "MS Word 97"
convert frame-protected odt writer8
convert frames doc "MS Word 97"
# Templates of both kinds with the same formatted header (picture, page number), and a
# Word package to paste a legacy template into.
convert styled-template doc "MS Word 97"
convert styled-template docx "MS Word 2007 XML"
convert header-footer-firstpage docx "MS Word 2007 XML"
# Password to open "quill": stored through the Python bridge (python3-uno).
pipe=folioquill-fixtures-$$
soffice -env:UserInstallation=file://"$profile" --headless --norestore \
    --accept="pipe,name=$pipe;urp;" &
/usr/bin/python3 encrypt.py "$pipe" "$PWD/sources/encrypted.fodt" "$PWD/encrypted.doc" "MS Word 97" quill
wait
