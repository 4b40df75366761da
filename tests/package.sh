#!/usr/bin/env bash
# The Debian package: built from this build (cpack installs it stripped, whatever the
# configuration; `make package` builds the Release one), Debian's layout (the game in
# /usr/games, the menu entry's Exec and the man page naming it), the copyright file and
# changelog, lintian silent on it (any error or warning fails), unpacked into a scratch
# root its game plays the demo headless with its own asset tree, and its menu entry and
# metainfo validate. A plain `cmake --install` to another prefix follows that prefix.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$CONE_BUILD_DIR/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/cone-kitchen_*.deb)
dpkg-deb -x "$deb" "$work/root"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0 libsdl2-image libsdl2-mixer libsdl2-ttf libcurl libstdc++6 libc6 fonts-dejavu-core; do
    [[ $depends == *"$lib"* ]] || fail "the package does not depend on $lib: $depends"
done
root="$work/root/usr"
for f in games/cone-kitchen share/cone-kitchen/select.csb share/man/man6/cone-kitchen.6.gz \
         share/doc/cone-kitchen/copyright share/doc/cone-kitchen/changelog.gz \
         share/icons/hicolor/48x48/apps/cone-kitchen.png share/icons/hicolor/512x512/apps/cone-kitchen.png \
         share/icons/hicolor/scalable/apps/cone-kitchen.svg; do
    [[ -f "$root/$f" ]] || fail "the package has no $f"
done
[[ ! -e "$root/bin" ]] || fail "the package has a usr/bin: $(ls "$root/bin")"
[[ $(file -b "$root/games/cone-kitchen") == *", stripped"* ]] || fail "the packaged game is not stripped"
grep -qx "Exec=/usr/games/cone-kitchen" "$root/share/applications/cone-kitchen.desktop" ||
    fail "the menu entry does not start /usr/games/cone-kitchen: $(grep Exec "$root/share/applications/cone-kitchen.desktop")"
grep -qx '.I /usr/games/cone-kitchen' <<<"$(zcat "$root/share/man/man6/cone-kitchen.6.gz")" ||
    fail "the man page does not name /usr/games/cone-kitchen"
zcat "$root/share/doc/cone-kitchen/changelog.gz" >"$work/changelog"
[[ $(dpkg-parsechangelog -l "$work/changelog" -S Version) == "$(dpkg-deb -f "$deb" Version)" ]] ||
    fail "packaging/changelog's last entry is not the package's version $(dpkg-deb -f "$deb" Version)"
desktop-file-validate "$root/share/applications/cone-kitchen.desktop"
appstreamcli validate --no-net "$root/share/metainfo/"*.metainfo.xml >/dev/null

# Debian's checker, when it is installed (scripts/install-deps installs it). As root it
# says on stderr that it would rather not be; nothing else may be printed.
if command -v lintian >/dev/null; then
    status=0
    lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || status=$?
    if [[ $status -ne 0 ]] || grep -qv '^running with root privileges is not recommended!$' "$work/lintian.log"; then
        cat "$work/lintian.log"
        fail "lintian (status $status)"
    fi
else
    echo "lintian is not installed: the package was not checked by it"
fi

mkdir "$work/play" && cd "$work/play"
"$root/games/cone-kitchen" --headless --script "$CONE_SOURCE_DIR/tests/scenarios/demo.scn" >"$work/demo.log" ||
    { cat "$work/demo.log"; fail "the packaged game did not play the demo"; }
# Every packaged asset file whole, by the manifest's hashes.
"$root/games/cone-kitchen" --check-assets >"$work/check-assets.log" 2>&1 ||
    { cat "$work/check-assets.log"; fail "the packaged assets are not whole"; }

# `make install PREFIX=P` and a plain `cmake --install --prefix P`: the menu entry and the
# man page name P's game.
prefix="$work/prefix"
cmake --install "$CONE_BUILD_DIR" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install"; }
[[ -x "$prefix/games/cone-kitchen" ]] || fail "cmake --install put no games/cone-kitchen in the prefix"
grep -qx "Exec=$prefix/games/cone-kitchen" "$prefix/share/applications/cone-kitchen.desktop" ||
    fail "cmake --install's menu entry does not start $prefix/games/cone-kitchen"
grep -qx ".I $prefix/share/cone-kitchen/" <<<"$(zcat "$prefix/share/man/man6/cone-kitchen.6.gz")" ||
    fail "cmake --install's man page does not name $prefix/share/cone-kitchen/"
echo "package: all checks passed"
