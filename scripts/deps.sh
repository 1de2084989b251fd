#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any are missing.
# Extra package names given as arguments are installed the same way (benchmarks' peers).
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfontconfig-dev fonts-wqy-microhei
  libopenal-dev libopenal1 nlohmann-json3-dev libfmt-dev libspdlog-dev
  libcurl4-openssl-dev libimgui-dev openjdk-17-jdk-headless
  xvfb xauth xdotool imagemagick sox
  python3 desktop-file-utils appstream lintian dpkg-dev
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "deps: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  echo "deps: not root, asking sudo to install the packages above" >&2
  run=(sudo)
else
  echo "deps: these Debian packages are missing and neither root nor sudo is available:" >&2
  echo "      apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -q
"${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
