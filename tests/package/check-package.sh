#!/usr/bin/env bash
# Makes the Debian package from a build folder, unpacks it into a temporary root as dpkg
# would install it, and checks the layout, the control fields, the menu entry, the
# AppStream data, the manual pages and lintian's verdict.
#     check-package.sh <build folder> <source folder> <version>
set -uo pipefail
build=$1 source=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack could not make the package"
    exit 1
fi
deb=$(echo "$work"/out/folioquill_"$version"_*.deb)
[ -f "$deb" ] || { fail "no folioquill_${version}_*.deb"; exit 1; }
root=$work/root
dpkg-deb -x "$deb" "$root"

# Everything under /usr; exactly the two programs in bin/.
others=$(find "$root" -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$others" ] || fail "files outside /usr: $others"
programs=$(cd "$root/usr/bin" && ls | tr '\n' ' ')
[ "$programs" = "folioquill folioquill-batch " ] || fail "usr/bin holds: $programs"
for program in folioquill folioquill-batch; do
    [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program is not executable"
done

share=$root/usr/share
for file in folioquill/x/o.cjs folioquill/HAND-M.CUR folioquill/drag.ico folioquill/folioquill.png \
    applications/com.brindlecote.Folioquill.desktop \
    metainfo/com.brindlecote.Folioquill.metainfo.xml \
    man/man1/folioquill.1.gz man/man1/folioquill-batch.1.gz \
    doc/folioquill/copyright doc/folioquill/changelog.gz; do
    [ -f "$share/$file" ] || fail "missing usr/share/$file"
done
if ! diff <(cd "$source/resources/Samples" && ls) <(cd "$share/folioquill/Samples" && ls) >&2; then
    fail "the sample documents differ from resources/Samples"
fi
for size in 16 22 24 32 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x${size}/apps/folioquill.png
    file "$icon" 2>/dev/null | grep -q "PNG image data, $size x $size" \
        || fail "no ${size}x${size} PNG icon in the hicolor theme"
done
zcat "$share/doc/folioquill/changelog.gz" | head -1 | grep -qF "folioquill ($version)" \
    || fail "the changelog's latest entry is not version $version"
grep -qF "<release version=\"$version\"" "$share/metainfo/com.brindlecote.Folioquill.metainfo.xml" \
    || fail "the AppStream data lists no release $version"

# Control fields: the run-time libraries, the platform plugins, LibreOffice recommended.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins libzip4 libpugixml1v5 \
    libfontconfig1 fontconfig; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "libreoffice-writer-nogui" ] \
    || fail "Recommends is not libreoffice-writer-nogui"

# The installed batch command runs, and its manual page names every option its --help does.
help=$("$root/usr/bin/folioquill-batch" --help) || fail "installed folioquill-batch --help failed"
page=$(MANWIDTH=100 man -l "$share/man/man1/folioquill-batch.1.gz" 2>&1)
for option in $(grep -oE -- '--[a-z][a-z-]+' <<<"$help" | sort -u); do
    grep -qF -- "$option" <<<"$page" || fail "the manual page lacks $option"
done
MANWIDTH=100 man -l "$share/man/man1/folioquill.1.gz" 2>&1 | grep -q "folioquill-batch(1)" \
    || fail "the folioquill manual page does not render"

desktop-file-validate "$share/applications/com.brindlecote.Folioquill.desktop" >&2 \
    || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/com.brindlecote.Folioquill.metainfo.xml" >&2 \
    || fail "appstreamcli validate"

# lintian: no errors; its warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb" >&2 || fail "lintian reports errors"

[ $status -eq 0 ] && echo "package $(basename "$deb") checked"
exit $status
