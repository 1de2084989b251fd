#!/usr/bin/env bash
# Builds the Debian package from scratch: scripts/package.sh  ->  out/ballbloom_<version>_amd64.deb
# (a fresh optimised build of the players' game only: no debug panel, tests or tools; install it
# with `sudo apt install ./out/ballbloom_*.deb`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
dir=build/package
rm -rf "$dir"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBB_PLAYER_BUILD=ON >/dev/null
cmake --build "$dir"
(cd "$dir" && cpack -G DEB >/dev/null)
mkdir -p out
cp "$dir"/ballbloom_*_amd64.deb out/
ls -l out/ballbloom_*_amd64.deb
