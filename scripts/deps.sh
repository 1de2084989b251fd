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
  python3 python3-fonttools desktop-file-utils appstream lintian dpkg-dev
  locales
)
packages+=("$@")
# A locale that writes a decimal comma: the number formatting tests run under it.
comma_locale=de_DE.UTF-8

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  run=(none)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "deps: installing ${missing[*]}" >&2
  if [ "${run[*]}" = none ]; then
    echo "deps: these Debian packages are missing and neither root nor sudo is available:" >&2
    echo "      apt-get install ${missing[*]}" >&2
    exit 1
  fi
  [ ${#run[@]} -gt 0 ] && echo "deps: not root, asking sudo to install the packages above" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${run[@]}" apt-get update -q
  "${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# locale -a lists "de_DE.utf8" for de_DE.UTF-8.
if ! locale -a 2>/dev/null | grep -qix "${comma_locale%%.*}.utf8"; then
  if [ "${run[*]}" = none ]; then
    echo "deps: cannot generate the locale $comma_locale without root or sudo; the test that" >&2
    echo "      needs it is skipped" >&2
  else
    echo "deps: generating the locale $comma_locale" >&2
    # Listed in /etc/locale.gen, so that a later locale-gen keeps it.
    if grep -q "^# *$comma_locale UTF-8" /etc/locale.gen 2>/dev/null; then
      "${run[@]}" sed -i "s/^# *\($comma_locale UTF-8\)/\1/" /etc/locale.gen
    elif ! grep -q "^$comma_locale UTF-8" /etc/locale.gen 2>/dev/null; then
      echo "$comma_locale UTF-8" | "${run[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${run[@]}" locale-gen >/dev/null ||
      echo "deps: could not generate $comma_locale; the test that needs it is skipped" >&2
  fi
fi
