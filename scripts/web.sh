#!/usr/bin/env bash
# The web build: scripts/web.sh packages|deps|check|build|publish|serve|test|bench
#   packages  installs only what needs root, each one when it is missing: Debian's emscripten and
#          the tools below, deb-src lines for the libraries' source packages, chromium, and node
#          and npm where the machine has none (root can run this once for a user without sudo).
#   deps   installs Debian's emscripten and builds the libraries the page links (SDL2, SDL2_image
#          with PNG and JPEG, SDL2_ttf with FreeType, libvorbisfile with libogg, fmt, spdlog,
#          nlohmann-json, Dear ImGui) from
#          Debian's source packages, once, into a prefix cached outside the clone and keyed by their versions.
#   check  links a small program against the prefix and runs it under node (PNG, CJK text,
#          Ogg Vorbis),
#          then builds the platform's web backends' checks in build/web and runs them under
#          node (the http client against a local server, the packaged font's glyphs) and in
#          Debian's headless chromium, installed when missing (audio after the first click,
#          fetch, links and packaged pages opening in new tabs, no console errors).
#   build  configures the game for the browser in build/web against that prefix and builds both
#          pages from the same objects: the development page (debug panel, automation from the
#          console) in build/web/src/app/ballbloom.{html,js,wasm,data}, and the players' page
#          as published in build/web/site (see publish).
#   publish  builds the players' page to put on a web server from a players' build
#          (-DBB_PLAYER_BUILD=ON: no debug code, no path of the clone) in build/web-player/site:
#          no debug panel, no automation, files named by their contents, a web app manifest and
#          a service worker. (build makes the same page from the development objects in
#          build/web/site, for the test.)
#   serve  serves the development page on 127.0.0.1 (port: the argument, else 8080), gzipped;
#          `serve --player [port]` serves build/web/site.
#   bench  measures the published players' page in chromium (bench/web/page_load.mjs): bytes
#          and first drawn frame on a first visit and a reload, and the first frame on Slow 3G.
#   test   plays the development page in chromium ($BB_CHROMIUM, else chromium on PATH, else
#          Debian's, installed here), driven by puppeteer-core at the version tests/web pins
#          (installed with the machine's npm into a cache folder outside the clone), with an
#          argument also writing a screenshot there; then the players' page: a broken download
#          and its retry, level 1 played, and a reload with the network cut.
# With every library cached and nothing missing, build, check and test touch no network but the
# page's own loopback server.
# Emscripten's own ports fetch their sources from the internet, so none of them is used.
# The desktop build does not need any of this: scripts/deps.sh stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

cmd=${1:-build}
shift || true

# Bump when the way the prefix is built changes, so that an old prefix is not reused.
recipe=5
jobs=${BB_WEB_JOBS:-$(($(nproc) < 4 ? $(nproc) : 4))}
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/ballbloom-web
# Source packages of the libraries in the prefix, in build order.
sources=(zlib libpng1.6 libjpeg-turbo freetype libsdl2 libsdl2-image libsdl2-ttf libogg libvorbis
  fmtlib spdlog nlohmann-json3 imgui)

# Debian's emscripten runs its JavaScript tools with node, which needs Debian's node modules and
# must not fetch the .wasm through its experimental fetch (that fails on plain file paths).
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS="${NODE_OPTIONS:+$NODE_OPTIONS }--no-experimental-fetch"

log() { echo "web: $*" >&2; }

# C++ exceptions as WebAssembly's own (every browser the page runs in has them): smaller and
# quicker than emscripten's JavaScript ones, which route each call that may throw through
# JavaScript. Every C++ object of the page, the prefix's included, must use the same.
web_exceptions=-fwasm-exceptions
# The game's code is optimised for size: the page's download is most of its start on a phone.
# (The libraries keep -O3: their decoders run before the first frame.)
web_optimize=-Oz
# The published page's game code is also optimised across its files at the link (23 KB less
# gzipped wasm); build and test leave it out for a quicker link.
web_lto=

source "$root/scripts/lib/packages.sh"
pkg_log_prefix=web

install_toolchain() {
  need_packages emscripten cmake ninja-build pkg-config dpkg-dev curl python3 gzip \
    python3-fonttools fonts-wqy-microhei
}

# apt-get source needs deb-src lines; when the machine has none, add them for the same archive
# (same URIs and suites as its deb lines) in a file of their own.
enable_sources() {
  if apt-get source --print-uris -q zlib >/dev/null 2>&1; then
    return
  fi
  local list=/etc/apt/sources.list.d/ballbloom-web-src.sources tmp
  tmp=$(mktemp)
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -n '/^Types:/,$p' /etc/apt/sources.list.d/debian.sources |
      sed 's/^Types:.*/Types: deb-src/' >"$tmp"
  fi
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | grep -v 'deb-src' | sed 's/^deb /deb-src /' |
      while read -r line; do
        # A one-line entry becomes a stanza of the same file.
        set -- $line
        shift
        local opts=""
        if [[ $1 == \[* ]]; then
          opts=$1
          shift
        fi
        local uri=$1 suite=$2
        shift 2
        printf '\nTypes: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' "$uri" "$suite" "$*"
        [[ $opts == *signed-by=* ]] &&
          printf 'Signed-By: %s\n' "$(sed 's/.*signed-by=\([^] ]*\).*/\1/' <<<"$opts")"
      done >>"$tmp"
  fi
  if ! grep -q '^URIs:' "$tmp"; then
    rm -f "$tmp"
    log "no Debian archive found in the apt sources to take the source packages from"
    exit 1
  fi
  log "adding deb-src lines for the same archive in $list"
  as_root install -m 644 "$tmp" "$list"
  rm -f "$tmp"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
}

# "name=version" of the newest source package whose files the archive serves. A mirror may
# index a suite's sources without holding them (a security suite, say): an older version that
# downloads is better than no build.
source_version() {
  local s=$1 versions v uri
  versions=$(apt-cache showsrc --only-source "$s" 2>/dev/null | sed -n 's/^Version: //p' | sort -u)
  for v in $(newest_first $versions); do
    uri=$(apt-get source --print-uris -q "$s=$v" 2>/dev/null | sed -n "s/^'\([^']*\.dsc\)' .*/\1/p" | head -n 1)
    if [ -n "$uri" ] && curl -sfIL --max-time 20 "$uri" >/dev/null 2>&1; then
      echo "$s=$v"
      return
    fi
  done
}

newest_first() {
  local out=() v i
  for v in "$@"; do
    for ((i = 0; i < ${#out[@]}; i++)); do
      dpkg --compare-versions "$v" gt "${out[i]}" && break
    done
    out=("${out[@]:0:i}" "$v" "${out[@]:i}")
  done
  echo "${out[@]}"
}

# The cache key: the emscripten version, the recipe and every source package's version.
prefix_key() {
  {
    echo "emscripten $(dpkg-query -W -f='${Version}' emscripten)"
    echo "recipe $recipe"
    for s in "${sources[@]}"; do
      local v
      v=$(source_version "$s")
      [ -n "$v" ] || {
        log "no version of the source package $s can be downloaded"
        exit 1
      }
      echo "$v"
    done
  } >"$1"
  sha256sum "$1" | cut -c1-16
}

# cmake for emscripten, installing into and finding packages only in the prefix.
em_cmake() {
  local src=$1 bld=$2
  shift 2
  emcmake cmake -S "$src" -B "$bld" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix_tmp" \
    -DCMAKE_FIND_ROOT_PATH="$prefix_tmp" \
    -DCMAKE_PREFIX_PATH="$prefix_tmp" \
    -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DCMAKE_CXX_FLAGS="$web_exceptions" \
    "$@" >"$bld.configure.log" 2>&1 || {
    tail -n 40 "$bld.configure.log" >&2
    return 1
  }
  cmake --build "$bld" -j "$jobs" >"$bld.build.log" 2>&1 || {
    tail -n 40 "$bld.build.log" >&2
    return 1
  }
  cmake --install "$bld" >"$bld.install.log" 2>&1 || {
    tail -n 40 "$bld.install.log" >&2
    return 1
  }
}

# Unpacks a source package (with Debian's patches) into a folder of its own; prints its tree.
unpack() {
  local s=$1 dir
  mkdir -p "$work/src/$s"
  (cd "$work/src/$s" && apt-get source -q "$(sed -n "s/^$s=//p" "$prefix/versions.txt" | sed "s/^/$s=/")" >"$work/$s.source.log" 2>&1) || {
    tail -n 20 "$work/$s.source.log" >&2
    return 1
  }
  dir=$(find "$work/src/$s" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  [ -n "$dir" ] || {
    log "apt-get source $s left no directory"
    return 1
  }
  echo "$dir"
}

build_one() {
  local s=$1 dir bld=$work/build/$1
  dir=$(unpack "$s") || return 1
  mkdir -p "$work/build"
  local t0=$SECONDS
  case $s in
    zlib)
      # zlib's CMake builds a shared and a static libz.a under one name with emscripten;
      # its own configure builds the static one alone.
      (cd "$dir" && emconfigure ./configure --static --prefix="$prefix_tmp" &&
        emmake make -j "$jobs" libz.a && emmake make install) >"$bld.build.log" 2>&1 || {
        tail -n 40 "$bld.build.log" >&2
        return 1
      } ;;
    libpng1.6)
      em_cmake "$dir" "$bld" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DPNG_FRAMEWORK=OFF \
        -DZLIB_ROOT="$prefix_tmp" ;;
    libjpeg-turbo)
      # The opaque backgrounds are JPEG. No SIMD (no wasm assembly here), no TurboJPEG API.
      # Its CMake cannot size types when cross-compiling: wasm32's are given.
      em_cmake "$dir" "$bld" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
        -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DHAVE_SIZE_T=TRUE -DSIZE_T=4 \
        -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4 ;;
    freetype)
      # The page's one face is TrueType: only the modules it takes are registered, so the
      # linker leaves out the other font formats and renderers (about 300 KB of wasm).
      cat >"$dir/include/freetype/config/ftmodule.h" <<'END'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
END
      em_cmake "$dir" "$bld" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON ;;
    libsdl2)
      # No joystick, haptic or sensor input in the game, and no YUV or RLE surfaces.
      em_cmake "$dir" "$bld" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_TESTS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF \
        -DCMAKE_C_FLAGS="-DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0" ;;
    libsdl2-image)
      em_cmake "$dir" "$bld" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON \
        -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF \
        -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
        -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
        -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF ;;
    libsdl2-ttf)
      em_cmake "$dir" "$bld" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=OFF ;;
    libogg | libvorbis)
      # Their CMake cannot size the integer types when cross-compiling; their own configure
      # can. The library and its headers only (no docs, examples or tools).
      local extra=() code=src
      if [ "$s" = libvorbis ]; then
        extra=(--with-ogg="$prefix_tmp" --disable-oggtest --disable-docs --disable-examples)
        code=lib
      fi
      (cd "$dir" && emconfigure ./configure --disable-shared --enable-static \
        --prefix="$prefix_tmp" "${extra[@]}" && emmake make -j "$jobs" -C "$code" &&
        emmake make -C "$code" install && emmake make -C include install
      ) >"$bld.build.log" 2>&1 || {
        tail -n 40 "$bld.build.log" >&2
        return 1
      } ;;
    fmtlib)
      em_cmake "$dir" "$bld" -DFMT_TEST=OFF -DFMT_DOC=OFF ;;
    spdlog)
      em_cmake "$dir" "$bld" -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF \
        -DSPDLOG_BUILD_TESTS=OFF -DSPDLOG_BUILD_BENCH=OFF ;;
    nlohmann-json3)
      em_cmake "$dir" "$bld" -DJSON_BuildTests=OFF -DJSON_Install=ON ;;
    imgui)
      # Debian's Makefile builds against the system's stb library; here ImGui's own copies of
      # the stb headers (in the source) do. The SDL renderer backend is installed as source,
      # as libimgui-dev ships it, and compiled by the game's build.
      (cd "$dir" && mkdir -p "$bld" &&
        for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo misc/cpp/imgui_stdlib; do
          em++ -O2 $web_exceptions -I. -c "$f.cpp" -o "$bld/$(basename "$f").o" || exit 1
        done &&
        emar rcs "$bld/libimgui.a" "$bld"/*.o &&
        install -d "$prefix_tmp/include/imgui/backends" "$prefix_tmp/lib" \
          "$prefix_tmp/share/imgui/backends" &&
        install -m 0644 ./*.h misc/cpp/imgui_stdlib.h "$prefix_tmp/include/imgui/" &&
        install -m 0644 backends/imgui_impl_sdlrenderer.h "$prefix_tmp/include/imgui/backends/" &&
        install -m 0644 backends/imgui_impl_sdlrenderer.cpp "$prefix_tmp/share/imgui/backends/" &&
        install -m 0644 "$bld/libimgui.a" "$prefix_tmp/lib/") >"$bld.build.log" 2>&1 || {
        tail -n 40 "$bld.build.log" >&2
        return 1
      } ;;
    *)
      log "no recipe for $s"
      return 1 ;;
  esac || return 1  # this runs under ||, where a failing step would not stop it
  log "built $s in $((SECONDS - t0)) s"
}

# Links a small program against the prefix and runs it under node: it must decode one of the
# game's PNG atlases through libpng and its JPEG background, draw Chinese text with FreeType
# and decode a sound.
check_prefix() {
  local dir
  dir=$(mktemp -d)
  cat >"$dir/check.cpp" <<'END'
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <vorbis/vorbisfile.h>
#include <cstdio>
int main(int argc, char** argv) {
    OggVorbis_File ogg;
    if (ov_fopen(argv[3], &ogg) != 0) {
        std::printf("vorbis: cannot open %s\n", argv[3]);
        return 1;
    }
    char pcm[4096];
    long samples = 0, got = 0;
    int section = 0;
    while ((got = ov_read(&ogg, pcm, sizeof pcm, 0, 2, 1, &section)) > 0)
        samples += got / 2;
    ov_clear(&ogg);
    if (got < 0 || samples <= 0) {
        std::printf("vorbis: decoding failed\n");
        return 1;
    }
    SDL_Surface* image = IMG_Load(argv[1]);
    if (!image || image->w <= 0) {
        std::printf("png: %s\n", IMG_GetError());
        return 1;
    }
    SDL_Surface* photo = IMG_Load(argv[4]);
    if (!photo || photo->w <= 0) {
        std::printf("jpeg: %s\n", IMG_GetError());
        return 1;
    }
    TTF_Font* font = TTF_Init() == 0 ? TTF_OpenFont(argv[2], 24) : nullptr;
    SDL_Surface* text =
        font ? TTF_RenderUTF8_Blended(font, "缤纷球球", SDL_Color{255, 255, 255, 255}) : nullptr;
    if (!text || text->w <= 0) {
        std::printf("ttf: %s\n", TTF_GetError());
        return 1;
    }
    std::printf("png %dx%d, jpeg %dx%d, text %dx%d, %ld samples of sound\n", image->w, image->h,
                photo->w, photo->h, text->w, text->h, samples);
    return 0;
}
END
  local lib=$prefix_tmp/lib out
  if ! out=$(em++ -O1 $web_exceptions -I"$prefix_tmp/include" "$dir/check.cpp" -o "$dir/check.js" \
    -sNODERAWFS=1 "$lib/libSDL2_ttf.a" "$lib/libfreetype.a" "$lib/libSDL2_image.a" \
    "$lib/libpng16.a" "$lib/libjpeg.a" "$lib/libz.a" "$lib/libvorbisfile.a" "$lib/libvorbis.a" "$lib/libogg.a" \
    "$lib/libSDL2.a" 2>&1 &&
    node "$dir/check.js" "$root/assets/ui/atlas/ui_common.png" \
      /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$root/assets/sounds/fx_merge.ogg" \
      "$root/assets/game/atlas/main_bg.jpg" 2>&1); then
    log "the libraries do not work: $out"
    rm -rf "$dir"
    return 1
  fi
  log "libraries checked: $out"
  rm -rf "$dir"
}

# A complete prefix in the cache built by this emscripten and recipe from source versions that
# apt still lists (or from any, when apt lists no sources at all): with one, a build needs no
# network. The newest such prefix wins.
cached_prefix() {
  local em dir s v listed ok
  em=$(dpkg-query -W -f='${Version}' emscripten)
  for dir in $(ls -dt "$cache_root"/*/ 2>/dev/null); do
    dir=${dir%/}
    [ -f "$dir/.complete" ] && [ -f "$dir/versions.txt" ] || continue
    grep -qxF "emscripten $em" "$dir/versions.txt" || continue
    grep -qxF "recipe $recipe" "$dir/versions.txt" || continue
    ok=1
    for s in "${sources[@]}"; do
      v=$(grep -F "$s=" "$dir/versions.txt" | sed -n "s/^[^=]*=//p" | head -n 1)
      listed=$(apt-cache showsrc --only-source "$s" 2>/dev/null | sed -n 's/^Version: //p')
      if [ -z "$v" ] || { [ -n "$listed" ] && ! grep -qxF "$v" <<<"$listed"; }; then
        ok=0
        break
      fi
    done
    if [ "$ok" -eq 1 ]; then
      echo "$dir"
      return 0
    fi
  done
  return 1
}

# Sets $prefix to the cached prefix, building it when it is missing.
ensure_prefix() {
  install_toolchain
  mkdir -p "$cache_root"
  if prefix=$(cached_prefix); then
    log "libraries cached in $prefix"
    return
  fi
  enable_sources
  local keyfile key
  keyfile=$(mktemp)
  key=$(prefix_key "$keyfile")
  prefix=$cache_root/$key
  if [ -f "$prefix/.complete" ]; then
    rm -f "$keyfile"
    log "libraries cached in $prefix"
    return
  fi
  log "building the libraries into $prefix (once for these versions):"
  sed 's/^/web:   /' "$keyfile" >&2
  work=$cache_root/work-$key-$$
  prefix_tmp=$prefix
  rm -rf "$work" "$prefix"
  mkdir -p "$work/src" "$prefix"
  cp "$keyfile" "$prefix/versions.txt"
  rm -f "$keyfile"
  local t0=$SECONDS
  for s in "${sources[@]}"; do
    build_one "$s" || {
      log "building $s failed; logs in $work"
      exit 1
    }
  done
  check_prefix || exit 1
  touch "$prefix/.complete"
  rm -rf "$work"
  log "libraries built in $((SECONDS - t0)) s"
}

# Configures build/web (or $web_dir) for the browser against the prefix.
web_dir=$root/build/web
configure_web() {
  # A build configured against another prefix has found its libraries there (cached paths):
  # it starts again from a fresh cache.
  if [ -f "$web_dir/CMakeCache.txt" ] &&
    ! grep -qxF "BB_WEB_PREFIX:PATH=$prefix" "$web_dir/CMakeCache.txt"; then
    log "$web_dir was configured against other libraries: configuring it afresh"
    rm -f "$web_dir/CMakeCache.txt"
  fi
  emcmake cmake -S "$root" -B "$web_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" \
    -DBB_WEB_PREFIX:PATH="$prefix" \
    -DBB_BUILD_TESTS=OFF -DBB_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$web_exceptions$web_lto" \
    -DCMAKE_CXX_FLAGS_RELEASE="$web_optimize -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS="$web_exceptions$web_lto -sMINIFY_HTML=0" "$@"
}

page_dir=$root/build/web/src/app
site_dir=$root/build/web/site

need_page() {
  if [ ! -f "$page_dir/ballbloom.html" ] || [ ! -f "$site_dir/index.html" ]; then
    log "no pages in $page_dir and $site_dir: run scripts/web.sh build first"
    exit 1
  fi
}

# The browser the tests drive: $BB_CHROMIUM when it names one, else chromium on PATH, else
# Debian's chromium, installed alone; exports BB_CHROMIUM.
need_chromium() {
  if [ -n "${BB_CHROMIUM:-}" ] && [ -x "$BB_CHROMIUM" ]; then
    return
  fi
  need_command chromium chromium
  BB_CHROMIUM=$(command -v chromium)
  export BB_CHROMIUM
}

# The browser, node and npm as the machine has them (Debian's only where one is missing: a
# machine's own nodejs often brings its own npm, which Debian's npm conflicts with), and
# puppeteer-core as tests/web/package-lock.json pins it, in a cache folder keyed by that file;
# sets $node_modules.
install_browser_test() {
  need_chromium
  need_command node nodejs
  need_command npm npm
  local key dir
  key=$(cat "$root/tests/web/package.json" "$root/tests/web/package-lock.json" | sha256sum | cut -c1-16)
  dir=$cache_root/npm-$key
  if [ ! -f "$dir/.complete" ]; then
    log "installing puppeteer-core into $dir"
    rm -rf "$dir"
    mkdir -p "$dir"
    cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$dir/"
    (cd "$dir" && NODE_OPTIONS= npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) >&2
    touch "$dir/.complete"
  fi
  node_modules=$dir/node_modules
}

case $cmd in
  serve)
    dir=$page_dir
    if [ "${1:-}" = --player ]; then
      dir=$site_dir
      shift
    fi
    need_page
    log "serving $dir (Ctrl-C stops)"
    exec python3 "$root/scripts/web_serve.py" "$dir" "${1:-8080}" ;;
  test)
    need_page
    install_browser_test
    NODE_OPTIONS= BB_NODE_MODULES=$node_modules node "$root/tests/web/browser_test.mjs" "$page_dir" "$@"
    NODE_OPTIONS= BB_NODE_MODULES=$node_modules node "$root/tests/web/player_page_test.mjs" "$site_dir" "$page_dir" ;;
  bench)
    # The players' page as published: bytes and first drawn frame, cold and on reload, and
    # the first frame on DevTools' Slow 3G (bench/web/page_load.mjs).
    site=$root/build/web-player/site
    if [ ! -f "$site/index.html" ]; then
      log "no published page in $site: run scripts/web.sh publish first"
      exit 1
    fi
    install_browser_test
    NODE_OPTIONS= BB_NODE_MODULES=$node_modules node "$root/bench/web/page_load.mjs" "$site" "$@" ;;
  packages)
    install_toolchain
    enable_sources
    need_chromium
    need_command node nodejs
    need_command npm npm ;;
  deps)
    ensure_prefix
    echo "$prefix" ;;
  check)
    ensure_prefix
    prefix_tmp=$prefix
    check_prefix
    configure_web "$@"
    cmake --build "$root/build/web" -j "$jobs" --target bb_web_checks
    need_chromium
    cmake --build "$root/build/web" -j "$jobs" --target bb_web_browser_check ;;
  build)
    ensure_prefix
    configure_web "$@"
    cmake --build "$root/build/web" -j "$jobs" --target ballbloom ballbloom_player ;;
  publish)
    ensure_prefix
    web_dir=$root/build/web-player
    web_lto=" -flto"
    configure_web -DBB_PLAYER_BUILD=ON "$@"
    cmake --build "$web_dir" -j "$jobs" --target ballbloom_player
    log "the players' page is in $web_dir/site" ;;
  *)
    echo "usage: scripts/web.sh packages|deps|check|build|publish [cmake arguments]|serve [--player] [port]|test [screenshot.png]|bench [--runs N] [--no-slow3g] [--latency MS]" >&2
    exit 2 ;;
esac
