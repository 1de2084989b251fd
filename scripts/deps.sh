#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, each one only when it is
# missing (scripts/lib/packages.sh). Extra package names given as arguments are installed the same
# way (benchmarks' peers). Without root or sudo it prints what root must run; root can run this
# script alone, once, for a user who then builds without it.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfontconfig-dev fonts-wqy-microhei
  libopenal-dev libopenal1 libvorbis-dev libdeflate-dev libjpeg62-turbo-dev nlohmann-json3-dev libfmt-dev libspdlog-dev
  libcurl4-openssl-dev libimgui-dev openjdk-17-jdk-headless
  xvfb xauth xdotool openbox imagemagick sox
  python3 python3-fonttools desktop-file-utils appstream lintian dpkg-dev
  locales
)
packages+=("$@")
# A locale that writes a decimal comma: the number formatting tests run under it.
comma_locale=de_DE.UTF-8

source "$(dirname "$0")/lib/packages.sh"
pkg_log_prefix=deps
need_packages "${packages[@]}"

# locale -a lists "de_DE.utf8" for de_DE.UTF-8.
if ! locale -a 2>/dev/null | grep -qix "${comma_locale%%.*}.utf8"; then
  if [ "${pkg_root[*]}" = none ]; then
    echo "deps: cannot generate the locale $comma_locale without root or sudo; the test that" >&2
    echo "      needs it is skipped" >&2
  else
    echo "deps: generating the locale $comma_locale" >&2
    # Listed in /etc/locale.gen, so that a later locale-gen keeps it.
    if grep -q "^# *$comma_locale UTF-8" /etc/locale.gen 2>/dev/null; then
      "${pkg_root[@]}" sed -i "s/^# *\($comma_locale UTF-8\)/\1/" /etc/locale.gen
    elif ! grep -q "^$comma_locale UTF-8" /etc/locale.gen 2>/dev/null; then
      echo "$comma_locale UTF-8" | "${pkg_root[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${pkg_root[@]}" locale-gen >/dev/null ||
      echo "deps: could not generate $comma_locale; the test that needs it is skipped" >&2
  fi
fi
