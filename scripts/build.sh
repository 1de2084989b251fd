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
cmake --preset "$preset" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build --preset "$preset" --target "$@"
else
  cmake --build --preset "$preset"
fi
