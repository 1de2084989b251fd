#!/usr/bin/env bash
# The program's figures, from the real binary: start-up times, peak memory, per-frame cost at
# 1080 x 1920 (idle, and through a 42-ball merge with its labels), and 1000 levels of
# autoplay at time scale 10. Windowed figures need xvfb-run.
#   bench/e2e/figures.sh [build/release/src/app/ballbloom]
set -euo pipefail
bin="${1:-build/release/src/app/ballbloom}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A second run: the money guide is behind the player, so the first level starts at once.
fresh() {
    rm -rf "$work/data" && mkdir -p "$work/data"
    echo '{"has_show_guide_money":1}' > "$work/data/prefs.json"
}
frame_script='until tappable
seconds 1
profile 300
profile 300 draw
tap hint
profile 240 draw
perf
quit'

echo "== start-up, headless (designed waits pass in game time)"
fresh
"$bin" --headless --frames 200 --data-dir "$work/data" --seed 1 2>&1 | grep 'timing:' || true
echo "== frame costs, headless, software renderer at 1080x1920 (idle / idle drawn / merge drawn / perf)"
fresh
echo "$frame_script" | "$bin" --headless --script - --data-dir "$work/data" --seed 1 2>/dev/null | grep -v '"ok"'

if command -v xvfb-run >/dev/null; then
    xvfb=(xvfb-run -a -s "-screen 0 1200x2000x24")
    echo "== start-up, window 1080x1920 (real time)"
    fresh
    "${xvfb[@]}" "$bin" --window 1080x1920 --frames 200 --data-dir "$work/data" --seed 1 2>&1 \
        | grep -E 'timing:|first frame' || true
    echo "== frame costs, window 1080x1920, drawn only when something changed (idle / merge / perf)"
    fresh
    printf 'until tappable\nseconds 1\nprofile 300\ntap hint\nprofile 240\nperf\nquit\n' \
        | "${xvfb[@]}" "$bin" --window 1080x1920 --script - --data-dir "$work/data" --seed 1 \
            2>/dev/null | grep -v '"ok"'
fi

echo "== 1000 levels of autoplay, time scale 10"
python3 "$here/autoplay.py" "$bin" --levels 1000 --time-scale 10
