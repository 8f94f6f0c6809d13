#!/usr/bin/env bash
# Writes COUNT small binary 97-2003 documents into FOLDER: flat OpenDocument sources of a
# page of text each (different text per document), converted by LibreOffice in one run.
set -euo pipefail
folder=${1:?usage: gen_corpus.sh FOLDER [COUNT]}
count=${2:-100}
mkdir -p "$folder/sources"
for i in $(seq -w 1 "$count"); do
    {
        echo '<?xml version="1.0" encoding="UTF-8"?>'
        echo '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text"><office:body><office:text>'
        for p in $(seq 1 12); do
            echo "<text:p>Document $i, paragraph $p: the quick brown fox jumps over the lazy dog while the contract terms stay as they were agreed.</text:p>"
        done
        echo '</office:text></office:body></office:document>'
    } >"$folder/sources/letter-$i.fodt"
done
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
soffice -env:UserInstallation=file://"$profile" --headless --norestore \
    --convert-to "doc:MS Word 97" --outdir "$folder" "$folder"/sources/*.fodt >/dev/null 2>&1
rm -rf "$folder/sources"
ls "$folder"/*.doc | wc -l
