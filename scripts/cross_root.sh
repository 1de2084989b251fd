#!/usr/bin/env bash
# Readies a cross build for ARM: scripts/cross_root.sh arm64|armhf
# Installs Debian's cross toolchain, qemu-user and mmdebstrap on this machine (each only when
# missing), then lays out build/<arch>-sysroot: the target's builds of the libraries, headers,
# fonts and JDK the game and its tests need, unpacked from the machine's own apt sources into
# that folder. Nothing of the target architecture is installed on the machine itself: the
# machine's packages stay exactly as they are (multiarch :arm64 packages would have to match
# the amd64 versions installed here, and the archive's are often newer).
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:?usage: scripts/cross_root.sh arm64|armhf}
case $arch in
  arm64) triple=aarch64-linux-gnu ;;
  armhf) triple=arm-linux-gnueabihf ;;
  *) echo "cross: no cross build for '$arch' (arm64 or armhf)" >&2; exit 2 ;;
esac

source scripts/lib/packages.sh
pkg_log_prefix=cross
need_packages "crossbuild-essential-$arch" qemu-user mmdebstrap

# The target's side of scripts/deps.sh: every development library it lists (so a library added
# there comes here too; benchmarks are not cross-built), the runtime pieces the tests load, the
# font the screenshots are drawn with, and the JDK whose libjvm the Android bridge tests load.
mapfile -t libraries < <(grep -oE '\blib[a-z0-9.+-]*-dev\b' scripts/deps.sh |
  grep -vx libbenchmark-dev | sort -u)
packages=(
  libc6-dev libstdc++-12-dev "${libraries[@]}"
  libopenal1 fonts-wqy-microhei nlohmann-json3-dev openjdk-17-jdk-headless
)
root=build/$arch-sysroot
stamp="$arch ${packages[*]}"
if [ -f "$root/.ballbloom-packages" ] && [ "$(cat "$root/.ballbloom-packages")" = "$stamp" ]; then
  exit 0
fi

# The machine's own Debian sources, whichever form it keeps them in.
sources=/etc/apt/sources.list.d/debian.sources
[ -f "$sources" ] || sources=/etc/apt/sources.list
[ -s "$sources" ] || { echo "cross: no Debian apt sources on this machine" >&2; exit 1; }
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:?}")

echo "cross: laying out the $arch packages in $root" >&2
rm -rf "$root" "$root.new"
mkdir -p build
# "extract": the packages and what they depend on, unpacked, no maintainer scripts run, so no
# emulator is needed to lay it out.
as_root mmdebstrap --quiet --variant=extract --mode=root --architectures="$arch" \
  --include="$(IFS=,; echo "${packages[*]}")" "$suite" "$root.new" "$sources"

# Debian built the target's Dear ImGui with the compiler's default of fusing a * b + c, which
# x86-64 cannot do, so the debug panel's vertices round differently from x86's. Build it again
# from Debian's source the way its Makefile does, without fusing, in place of the packaged one.
echo "cross: building Dear ImGui for $arch without fused multiply-adds" >&2
src=$PWD/$root.new/usr/src/imgui-build
mkdir -p "$src"
(cd "$src" && apt-get source -q imgui >/dev/null 2>"$src/source.log") || {
  cat "$src/source.log" >&2
  echo "cross: apt-get source imgui failed (the machine's apt sources need deb-src lines)" >&2
  exit 1
}
imgui=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name 'imgui-*' | head -n 1)
export PKG_CONFIG_SYSROOT_DIR=$PWD/$root.new
export PKG_CONFIG_LIBDIR=$PWD/$root.new/usr/lib/$triple/pkgconfig:$PWD/$root.new/usr/share/pkgconfig
flags=(-O2 -fPIC -ffp-contract=off --sysroot="$PWD/$root.new" -I"$imgui"
       -DIMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION
       '-DIMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>'
       -DIMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION
       '-DIMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>')
read -r -a deps <<<"$(pkg-config --cflags freetype2 sdl2)"
objects=()
for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo misc/cpp/imgui_stdlib \
         misc/freetype/imgui_freetype backends/imgui_impl_sdl; do
  "$triple-g++" "${flags[@]}" "${deps[@]}" -c "$imgui/$f.cpp" -o "$src/${f##*/}.o"
  objects+=("$src/${f##*/}.o")
done
# Its font atlas comes from stb_truetype, which Debian's libstb fused the same way: the archive
# carries its own unfused build of it, found before libstb's.
printf '%s\n' '#define STB_RECT_PACK_IMPLEMENTATION' '#define STB_TRUETYPE_IMPLEMENTATION' \
  '#include <stb/stb_rect_pack.h>' '#include <stb/stb_truetype.h>' >"$src/stb_fonts.c"
"$triple-gcc" -O2 -fPIC -ffp-contract=off --sysroot="$PWD/$root.new" -c "$src/stb_fonts.c" \
  -o "$src/stb_fonts.o"
objects+=("$src/stb_fonts.o")
rm -f "$root.new/usr/lib/$triple/libimgui.a"
"$triple-ar" rcs "$root.new/usr/lib/$triple/libimgui.a" "${objects[@]}"
rm -rf "$src"

echo "$stamp" > "$root.new/.ballbloom-packages"
mv "$root.new" "$root"
