#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer) and runs each one on a copy of its
# seed corpus: scripts/fuzz.sh [seconds per target, default 5] [extra libFuzzer flags...]
# Without clang it says so and does nothing (the fuzz targets need clang's libFuzzer).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
shift || true
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found; the fuzz targets are not built" >&2
  exit 0
fi
bash scripts/deps.sh
# Line tables are all a report's stack needs, at a fraction of full debug information's cost.
flags="-fsanitize=fuzzer-no-link,address -gline-tables-only"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DBB_FUZZ=ON \
  -DBB_BUILD_BENCH=OFF "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address >/dev/null
# name of the target = folder of its seed corpus
declare -A corpus=(
  [fuzz_sdk_messages]=tests/fuzz/corpus/sdk_messages
  [fuzz_save_file]=tests/fuzz/corpus/save_file
  [fuzz_prefs]=tests/fuzz/corpus/prefs
  [fuzz_level_tables]=tests/fuzz/corpus/level_tables
  [fuzz_view_templates]=tests/fuzz/corpus/view_templates
  [fuzz_sprite_atlas]=tests/fuzz/corpus/sprite_atlas
  [fuzz_art_decode]=tests/fuzz/corpus/art_decode
  [fuzz_json_roundtrip]=tests/fuzz/corpus/json_roundtrip
  [fuzz_script_commands]=tests/fuzz/corpus/script_commands
  [fuzz_page_arguments]=tests/fuzz/corpus/page_arguments
  [fuzz_script_hook]=tests/fuzz/corpus/script_hook
  [fuzz_stub_wallet]=tests/fuzz/corpus/stub_wallet
)
targets=(fuzz_sdk_messages fuzz_save_file fuzz_prefs fuzz_level_tables fuzz_view_templates
         fuzz_sprite_atlas fuzz_art_decode fuzz_json_roundtrip fuzz_script_commands fuzz_page_arguments
         fuzz_script_hook fuzz_stub_wallet)
cmake --build build/fuzz --target "${targets[@]}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=build/fuzz/findings
mkdir -p "$findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
for t in "${targets[@]}"; do
  bin=$(find build/fuzz -type f -name "$t" -perm -u+x | head -n 1)
  mkdir -p "$work/$t"
  cp "${corpus[$t]}"/* "$work/$t/"
  echo "fuzz: $t for ${seconds}s" >&2
  # -close_fd_mask=3: the targets' own output would drown the report.
  "$bin" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
    -close_fd_mask=3 -artifact_prefix="$findings/$t-" "$@" "$work/$t" 2>"$work/$t.log" || {
    tail -n 40 "$work/$t.log" >&2
    echo "fuzz: $t found a fault; the input is kept in $findings/" >&2
    exit 1
  }
  grep -E "^#[0-9]+[[:space:]]+DONE" "$work/$t.log" | tail -n 1 >&2 || true
done
