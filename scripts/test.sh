#!/usr/bin/env bash
# Builds everything and runs the whole test suite: scripts/test.sh [preset] [ctest args...]
# Presets: release (default), debug-asan, portable, arm64 and armhf (the suite under qemu-user).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
shift || true
bash scripts/build.sh "$preset"
# The suite's temporary folder (TMPDIR in the test presets) starts empty and must end so.
scratch=build/$preset/test-tmp
rm -rf "$scratch" && mkdir -p "$scratch"
ctest --preset "$preset" -j "$(nproc)" "$@"
if [ -n "$(ls -A "$scratch")" ]; then
  echo "test: the suite left these in its temporary folder:" >&2
  ls -A "$scratch" | head -20 >&2
  exit 1
fi
