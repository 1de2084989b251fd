#!/usr/bin/env bash
# Builds the game and runs it; arguments go to ballbloom (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release ballbloom
exec build/release/src/app/ballbloom "$@"
