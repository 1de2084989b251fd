#!/usr/bin/env bash
# install_test.sh BUILD_DIR SOURCE_DIR VERSION
# The installed game runs from its prefix with the source tree out of sight, its desktop entry
# and AppStream component validate, and the .deb has the expected layout with no lintian error.
set -euo pipefail
build=$1 src=$2 version=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/bb-install-test.$$.XXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || { echo "SKIP: $1 missing (scripts/deps.sh installs it)"; exit 77; }; }
need desktop-file-validate; need appstreamcli; need lintian; need dpkg-deb; need dpkg-shlibdeps

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/ballbloom share/ballbloom/builtin/UIRoot.json share/ballbloom/levels/Sheet1.json \
         share/applications/io.ballbloom.game.desktop share/metainfo/io.ballbloom.game.metainfo.xml \
         share/icons/hicolor/48x48/apps/io.ballbloom.game.png \
         share/icons/hicolor/512x512/apps/io.ballbloom.game.png share/man/man6/ballbloom.6.gz \
         share/doc/ballbloom/copyright; do
  [ -e "$prefix/$f" ] || fail "install is missing $f"
done

desktop-file-validate "$prefix/share/applications/io.ballbloom.game.desktop" \
  || fail "desktop entry does not validate"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/io.ballbloom.game.metainfo.xml" \
  || fail "AppStream component does not validate"

# The installed binary must find its assets beside itself, never in the source tree: run it in a
# mount namespace where the source tree is an empty folder (as if renamed away).
shot=$work/installed.png ref=$work/reference.png
run_installed=("$prefix/bin/ballbloom" --headless --seed 7 --frames 300 --window 540x960
               --data-dir "$work/data-installed" --screenshot "$shot")
if unshare -m true 2>/dev/null; then
  env -u BB_ASSET_DIR unshare -m bash -c 'mount -t tmpfs none "$0" && exec "$@"' "$src" \
    "${run_installed[@]}" 2>"$work/installed.log" || { cat "$work/installed.log"; fail "installed game did not run"; }
else
  echo "note: no mount namespace here; the source tree stays visible" >&2
  env -u BB_ASSET_DIR "${run_installed[@]}" 2>"$work/installed.log" || fail "installed game did not run"
fi
# The same frames from the build tree: the installed game must draw exactly the same screen.
env -u BB_ASSET_DIR "$build/src/app/ballbloom" --headless --seed 7 --frames 300 --window 540x960 \
  --data-dir "$work/data-build" --screenshot "$ref" 2>/dev/null
cmp -s "$shot" "$ref" || fail "the installed game drew another screen than the build tree's"

# Without its asset folder the game names every place it looked in and exits 1.
mv "$prefix/share/ballbloom" "$prefix/share/ballbloom.away"
set +e
env -u BB_ASSET_DIR unshare -m bash -c 'mount -t tmpfs none "$0" && exec "$@"' "$src" \
  "$prefix/bin/ballbloom" --headless --frames 1 --data-dir "$work/data-missing" 2>"$work/missing.log"
code=$?
set -e
[ "$code" -eq 1 ] || fail "missing assets: exit code $code, not 1"
grep -q "no asset folder found; looked in: .*share/ballbloom" "$work/missing.log" \
  || { cat "$work/missing.log"; fail "missing assets: no line naming the places looked in"; }

# The .deb: name, layout, dependencies and lintian.
(cd "$work" && cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >/dev/null) \
  || fail "cpack failed"
deb=$work/pkg/ballbloom_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack wrote: $(ls "$work/pkg")"
dpkg-deb -c "$deb" > "$work/layout.txt"
for f in ./usr/bin/ballbloom ./usr/share/ballbloom/builtin/UIRoot.json \
         ./usr/share/applications/io.ballbloom.game.desktop \
         ./usr/share/metainfo/io.ballbloom.game.metainfo.xml \
         ./usr/share/icons/hicolor/256x256/apps/io.ballbloom.game.png \
         ./usr/share/man/man6/ballbloom.6.gz ./usr/share/doc/ballbloom/changelog.gz; do
  grep -q " $f\$" "$work/layout.txt" || fail ".deb is missing $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in fonts-wqy-microhei libsdl2 libopenal; do
  [[ $depends == *"$d"* ]] || fail ".deb Depends lacks $d: $depends"
done
lintian --no-tag-display-limit "$deb" > "$work/lintian.txt" 2>&1 || true
if grep -q "^E:" "$work/lintian.txt"; then
  cat "$work/lintian.txt"
  fail "lintian reports errors"
fi
grep "^W:" "$work/lintian.txt" || true
echo "packaging: install, desktop entry, AppStream, relocated run and .deb all good"
