#!/usr/bin/env bash
# Builds everything and runs the whole test suite: scripts/test.sh [release|debug-asan] [ctest args...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
shift || true
bash scripts/build.sh "$preset"
ctest --preset "$preset" -j "$(nproc)" "$@"
