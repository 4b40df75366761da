#!/usr/bin/env bash
# The Debian package: built from this build, unpacked into a scratch root, its game plays
# the demo headless with its own asset tree, and its menu entry and metainfo validate.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cpack --config "$CONE_BUILD_DIR/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/out/cone-kitchen_*.deb)
dpkg-deb -x "$deb" "$work/root"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0 libsdl2-image libsdl2-mixer libsdl2-ttf libcurl fonts-dejavu-core; do
    [[ $depends == *"$lib"* ]] || { echo "FAIL: the package does not depend on $lib: $depends"; exit 1; }
done
root="$work/root/usr"
for f in bin/cone-kitchen share/cone-kitchen/select.csb share/man/man6/cone-kitchen.6 \
         share/icons/hicolor/48x48/apps/cone-kitchen.png share/icons/hicolor/512x512/apps/cone-kitchen.png \
         share/icons/hicolor/scalable/apps/cone-kitchen.svg; do
    [[ -f "$root/$f" ]] || { echo "FAIL: the package has no $f"; exit 1; }
done
desktop-file-validate "$root/share/applications/cone-kitchen.desktop"
appstreamcli validate --no-net "$root/share/metainfo/"*.metainfo.xml >/dev/null
mkdir "$work/play" && cd "$work/play"
"$root/bin/cone-kitchen" --headless --script "$CONE_SOURCE_DIR/tests/scenarios/demo.scn" >"$work/demo.log" ||
    { cat "$work/demo.log"; echo "FAIL: the packaged game did not play the demo"; exit 1; }
echo "package: all checks passed"
