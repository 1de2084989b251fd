#!/usr/bin/env bash
# Ball Bloom beside swell-foop, klickety and a bare SDL2 window under Xvfb: start-up, idle CPU
# and memory, interleaved runs, medians, as a table with the game's ratio to the bare window.
#   bench/desktop/compare.sh [BINARY] [RUNS] [DISPLAY]
# BINARY defaults to build/release/src/app/ballbloom, RUNS to 7, DISPLAY to :99. Takes about
# 15 s per program and run. ONLY=ballbloom,... limits the programs (names as in the table).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bin="$(realpath "${1:-$root/build/release/src/app/ballbloom}")"
runs="${2:-7}"
display="${3:-:99}"

"$root/scripts/deps.sh" swell-foop klickety libxdamage-dev
[ -x "$bin" ] || { echo "compare: no game binary at $bin (build it first)" >&2; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cc -O2 -o "$work/bare_window" "$here/bare_window.c" $(pkg-config --cflags --libs sdl2)
cc -O2 -o "$work/x_watch" "$here/x_watch.c" -lXdamage -lXfixes -lX11

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done
export DISPLAY="$display" PATH="$PATH:/usr/games"
python3 "$here/compare.py" --game "$bin" --bare "$work/bare_window" --watcher "$work/x_watch" \
    --runs "$runs" --only "${ONLY:-}"
