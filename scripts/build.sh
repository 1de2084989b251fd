#!/usr/bin/env bash
# Configures and builds one preset (release by default): scripts/build.sh [preset] [targets...]
# Presets: release, debug-asan, portable (the plain rasteriser), arm64 and armhf (cross-built).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
shift || true
bash scripts/deps.sh
# ARM builds cross-compile against a folder of the target's packages, laid out once.
case $preset in arm64 | armhf) bash scripts/cross_root.sh "$preset" ;; esac
# BB_DEBUG_INFO=lines (CI sets it) keeps only line tables: backtraces and sanitizer reports
# still name file and line, and the builds compile about a tenth faster.
debug_info=()
if [ "${BB_DEBUG_INFO:-}" = lines ]; then
  debug_info=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_DEBUG="-g1"
    -DCMAKE_C_FLAGS_DEBUG="-g1")
fi
cmake --preset "$preset" "${debug_info[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build --preset "$preset" --target "$@"
else
  cmake --build --preset "$preset"
fi
