#!/usr/bin/env bash
# install_test.sh BUILD_DIR SOURCE_DIR VERSION
# The installed game runs from its prefix with the source tree out of sight, its desktop entry
# and AppStream component validate, and the .deb has the expected layout, lintian finds nothing
# to say, and its binary is the players' game: no debug panel, no command that feeds the reward
# layer, its version on --version.
set -euo pipefail
build=$1 src=$2 version=$3
# Outside the source tree, which the installed game's run below hides (the trap removes it).
base=${TMPDIR:-/tmp}
case $(realpath -m "$base")/ in "$(realpath -m "$src")"/*) base=/tmp ;; esac
work=$(mktemp -d "$base/bb-install-test.$$.XXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || { echo "SKIP: $1 missing (scripts/deps.sh installs it)"; exit 77; }; }
need desktop-file-validate; need appstreamcli; need lintian; need dpkg-deb; need dpkg-shlibdeps

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in games/ballbloom share/ballbloom/builtin/UIRoot.json share/ballbloom/docs/licences.html share/ballbloom/levels/Sheet1.json \
         share/applications/io.ballbloom.game.desktop share/metainfo/io.ballbloom.game.metainfo.xml \
         share/icons/hicolor/48x48/apps/io.ballbloom.game.png \
         share/icons/hicolor/512x512/apps/io.ballbloom.game.png share/man/man6/ballbloom.6.gz \
         share/doc/ballbloom/copyright; do
  [ -e "$prefix/$f" ] || fail "install is missing $f"
done

desktop-file-validate "$prefix/share/applications/io.ballbloom.game.desktop" \
  || fail "desktop entry does not validate"
appstreamcli validate --no-net --pedantic --explain \
  "$prefix/share/metainfo/io.ballbloom.game.metainfo.xml" > "$work/appstream.txt" 2>&1 \
  || { cat "$work/appstream.txt"; fail "AppStream component does not validate"; }
# Pedantic: not even a note. A clean run says only that it validated.
if grep -qE "^[EWIP]:" "$work/appstream.txt"; then
  cat "$work/appstream.txt"
  fail "appstreamcli --pedantic has remarks"
fi

# The installed binary must find its assets beside itself, never in the source tree: run it in a
# mount namespace where the source tree is an empty folder (as if renamed away).
shot=$work/installed.png ref=$work/reference.png
run_installed=("$prefix/games/ballbloom" --headless --seed 7 --frames 300 --window 540x960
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
  "$prefix/games/ballbloom" --headless --frames 1 --data-dir "$work/data-missing" 2>"$work/missing.log"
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
for f in ./usr/games/ballbloom ./usr/share/ballbloom/builtin/UIRoot.json \
         ./usr/share/applications/io.ballbloom.game.desktop \
         ./usr/share/metainfo/io.ballbloom.game.metainfo.xml \
         ./usr/share/icons/hicolor/256x256/apps/io.ballbloom.game.png \
         ./usr/share/man/man6/ballbloom.6.gz ./usr/share/doc/ballbloom/changelog.gz \
         ./usr/share/doc/ballbloom/copyright; do
  grep -q " $f\$" "$work/layout.txt" || fail ".deb is missing $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in fonts-wqy-microhei libsdl2 libopenal libcurl4; do
  [[ $depends == *"$d"* ]] || fail ".deb Depends lacks $d: $depends"
done
grep -q " ./usr/bin/" "$work/layout.txt" && fail ".deb puts the game in /usr/bin, not /usr/games"
# lintian leaves a scratch file in TMPDIR; keep it in ours.
TMPDIR=$work lintian --no-tag-display-limit "$deb" > "$work/lintian.txt" 2>&1 || true
if grep -qE "^[EW]:" "$work/lintian.txt"; then
  cat "$work/lintian.txt"
  fail "lintian reports errors or warnings"
fi

# The man page is for players: nothing of the clone (its build tree, tests, benchmarks), no
# refused command, no debug panel.
man=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man6/ballbloom.6.gz | gzip -d)
for w in 'build/' 'tests/' 'bench/' 'debug\\-panel' '\\fBstub ' '\\fBsdk '; do
  grep -q -- "$w" <<<"$man" && fail "the man page names $w"
done
grep -q -- '\\-\\-version' <<<"$man" || fail "the man page lacks --version"

# The packaged binary is the players' game.
deb_root=$work/deb-root
dpkg-deb -x "$deb" "$deb_root"
game=$deb_root/usr/games/ballbloom
[ "$("$game" --version)" = "ballbloom $version" ] || fail "--version says: $("$game" --version)"
set +e
"$game" --headless --script - --debug-panel 2>"$work/panel.log" </dev/null
code=$?
set -e
[ "$code" -eq 2 ] && grep -q "the debug panel is not in the player's game" "$work/panel.log" \
  || { cat "$work/panel.log"; fail "--debug-panel: exit code $code and no refusal"; }
answers=$(env -u BB_ASSET_DIR "$game" --headless --seed 3 --data-dir "$work/data-deb" --script - \
  2>"$work/deb.log" <<'END'
until popup:popup_guide_money
sdk {"action":"sync_amount","jsonData":{"code":"0","amount":"9999.00"}}
stub DebugWXBind true
network off
options
option DebugGameWin
click popup_guide_money/btn_play
until tappable
state
END
) || { cat "$work/deb.log"; fail "the packaged game did not run its script"; }
for c in sdk stub network options option; do
  grep -qxF "{\"error\":\"$c: not in the player's game\"}" <<<"$answers" \
    || { echo "$answers"; fail "the packaged game did not refuse $c"; }
done
grep -q '"playing":true' <<<"$answers" || { echo "$answers"; fail "the packaged game does not play"; }
# Stripped, it still holds the texts of what it links: the panel's options and Dear ImGui's.
grep -qaE "立即胜利|发送红包数据|ImGui" "$game" && fail "the packaged game carries the debug panel"
echo "packaging: install, desktop entry, AppStream, relocated run and .deb all good"
