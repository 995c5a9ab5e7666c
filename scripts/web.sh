#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Kelvarn for the browser (WebAssembly) into one folder: index.html, kelvarn.js,
# kelvarn.wasm, kelvarn.data, the icon and the fonts' licence.
#   scripts/web.sh            build into build-web/site
#   scripts/web.sh --serve    build, then serve the folder on http://127.0.0.1:8031/
#   scripts/web.sh --floor    also build the minimal SDL2 page the measurements compare with
#
# Everything comes from Debian: emscripten, and the source packages of SDL2, SDL2_image,
# SDL2_ttf, FreeType and inih, fetched with `apt-get source` through an apt configuration of
# our own (the system's sources are left alone) and built for wasm once, into a cache folder
# that later runs reuse: $KELVARN_WEB_CACHE, by default ~/.cache/kelvarn-web.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${KELVARN_WEB_OUT:-$root/build-web}
cache=${KELVARN_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-$out}/.cache}/kelvarn-web}
port=${KELVARN_WEB_PORT:-8031}
jobs=${KELVARN_WEB_JOBS:-6}
serve=0
floor=0
for a in "$@"; do
  case "$a" in
  --serve) serve=1 ;;
  --floor) floor=1 ;;
  -h | --help)
    sed -n '3,12p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
  *)
    echo "web.sh: unknown option $a (try --help)" >&2
    exit 2
    ;;
  esac
done

say() { echo "web.sh: $*" >&2; }

# --- Debian packages for the build ------------------------------------------------------------
packages=(emscripten dpkg-dev cmake pkg-config libcli11-dev fonts-dejavu-core fonttools python3)
# shellcheck source=scripts/packages.sh
. "$root/scripts/packages.sh"
install_missing web.sh "${packages[@]}"

# The desktop build makes the sound library (its synthesizer runs on this machine); the browser
# build packs the same file.
if [ ! -f "$out/host/CMakeCache.txt" ]; then
  say "configuring the desktop build for the sound library"
  bash "$root/scripts/setup.sh" --install-only
  cmake -S "$root" -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DKELVARN_TESTS=OFF >/dev/null
fi
cmake --build "$out/host" --target sounds -j"$jobs" >"$out/host-build.log" 2>&1 || {
  tail -30 "$out/host-build.log" >&2
  exit 1
}

# Debian's emscripten runs its JavaScript tools with node, which finds Debian's node modules
# (acorn) only when told where they are: a node of another origin does not look there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- the libraries, built for wasm once ----------------------------------------------------------
emver=$(emcc --version | sed -n '1s/.*) \([0-9.]*\).*/\1/p')
prefix=$cache/emscripten-$emver
src=$cache/src
mkdir -p "$prefix" "$src"

# apt-get source, with a list of source packages kept in the cache: the same archive as the
# system's binary packages (its deb entries, turned into deb-src).
apt_source() {
  local apt=$cache/apt
  if [ ! -f "$apt/updated" ]; then
    mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/etc/sources.list.d" \
      "$apt/etc/preferences.d" "$apt/etc/apt.conf.d"
    : >"$apt/etc/sources.list"
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >>"$apt/etc/sources.list"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      # deb822 stanzas: a source entry for every stanza that has binary packages.
      awk 'BEGIN{RS=""; FS="\n"} /Types:[^\n]*deb([ \n]|$)/ {
             out=""; for (i=1;i<=NF;i++) { if ($i ~ /^Types:/) out=out "Types: deb-src\n";
             else if ($i !~ /^#/) out=out $i "\n" } print out }' "$f" \
        >"$apt/etc/sources.list.d/$(basename "$f")"
    done
  fi
  local opts=(-o "Dir::Etc::SourceList=$apt/etc/sources.list"
    -o "Dir::Etc::SourceParts=$apt/etc/sources.list.d"
    -o "Dir::Etc::Preferences=$apt/etc/preferences" -o "Dir::Etc::PreferencesParts=$apt/etc/preferences.d"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
    -o "Dir::Cache::archives=$apt/archives" -o "APT::Sandbox::User=root")
  if [ ! -f "$apt/updated" ]; then
    say "reading the list of Debian's source packages"
    apt-get "${opts[@]}" update >"$apt/update.log" 2>&1 || {
      cat "$apt/update.log" >&2
      exit 1
    }
    touch "$apt/updated"
  fi
  if ! (cd "$src" && apt-get "${opts[@]}" source "$@" >>"$apt/source.log" 2>&1); then
    # The list kept from an earlier run may name a version the archive no longer has.
    say "reading the list of Debian's source packages again"
    apt-get "${opts[@]}" update >"$apt/update.log" 2>&1 &&
      (cd "$src" && apt-get "${opts[@]}" source "$@" >>"$apt/source.log" 2>&1) || {
      tail -20 "$apt/source.log" >&2
      exit 1
    }
  fi
}

# The folder of an unpacked source package, fetched when it is not there yet.
source_dir() {
  local pkg=$1 d
  d=$(find "$src" -maxdepth 1 -type d -name "$2-[0-9]*" | sort | tail -1)
  if [ -z "$d" ]; then
    say "fetching the Debian source of $pkg"
    apt_source "$pkg"
    d=$(find "$src" -maxdepth 1 -type d -name "$2-[0-9]*" | sort | tail -1)
  fi
  [ -n "$d" ] || {
    echo "web.sh: no source folder for $pkg" >&2
    exit 1
  }
  echo "$d"
}

# A library built with emcmake and installed into $prefix, unless its stamp says it is there,
# built from the same source with the same options.
build_lib() {
  local name=$1 dir=$2
  shift 2
  local recipe="$dir $*"
  [ -f "$prefix/.built-$name" ] && [ "$(cat "$prefix/.built-$name")" = "$recipe" ] && return 0
  say "building $name for wasm"
  local b=$cache/build/$name
  rm -rf "$b"
  emcmake cmake -S "$dir" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    "$@" >"$cache/build-$name.log" 2>&1 &&
    cmake --build "$b" -j"$jobs" >>"$cache/build-$name.log" 2>&1 &&
    cmake --install "$b" >>"$cache/build-$name.log" 2>&1 || {
    tail -30 "$cache/build-$name.log" >&2
    echo "web.sh: building $name failed; the whole log is $cache/build-$name.log" >&2
    exit 1
  }
  echo "$recipe" >"$prefix/.built-$name"
}

# SDL without OpenGL: the game draws on the window's surface (75 kB less to download).
build_lib SDL2 "$(source_dir libsdl2 libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_OPENGL=OFF \
  -DSDL_OPENGLES=OFF
# zlib by hand: Debian's source leaves out a file its CMake build names (win32/zlib1.rc).
zdir=$(source_dir zlib zlib)
if [ "$(cat "$prefix/.built-zlib" 2>/dev/null)" != "$zdir" ]; then
  say "building zlib for wasm"
  mkdir -p "$prefix/include" "$prefix/lib" "$cache/build/zlib"
  cp "$zdir/zconf.h.in" "$cache/build/zlib/zconf.h" # what its configure step would copy
  zobjs=()
  # The compression and decompression in memory: libpng needs no gzip files.
  for c in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O3 -I"$cache/build/zlib" -c "$zdir/$c.c" -o "$cache/build/zlib/$c.o"
    zobjs+=("$cache/build/zlib/$c.o")
  done
  rm -f "$prefix/lib/libz.a"
  emar rcs "$prefix/lib/libz.a" "${zobjs[@]}"
  cp "$zdir/zlib.h" "$cache/build/zlib/zconf.h" "$prefix/include/"
  echo "$zdir" >"$prefix/.built-zlib"
fi
# FreeType with the same zlib (its own copy would be linked twice).
build_lib freetype "$(source_dir freetype freetype)" -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_lib SDL2_ttf "$(source_dir libsdl2-ttf libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON
# PNG through libpng and zlib, the decoder the desktop's SDL2_image uses too, rather than the
# stb decoder SDL2_image carries.
build_lib libpng "$(source_dir libpng1.6 libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
  -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DZLIB_ROOT="$prefix"
build_lib SDL2_image "$(source_dir libsdl2-image libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_INSTALL=ON

# inih is one C file; built here with a pkg-config file as Debian's has.
if [ ! -f "$prefix/.built-inih" ]; then
  d=$(source_dir libinih libinih)
  say "building inih for wasm"
  mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$cache/build/inih"
  emcc -O2 -c "$d/ini.c" -o "$cache/build/inih/ini.o"
  emar rcs "$prefix/lib/libinih.a" "$cache/build/inih/ini.o"
  cp "$d/ini.h" "$prefix/include/"
  printf 'prefix=%s\nName: inih\nDescription: simple .INI file parser\nVersion: %s\nLibs: -L${prefix}/lib -linih\nCflags: -I${prefix}/include\n' \
    "$prefix" "${d##*-}" >"$prefix/lib/pkgconfig/inih.pc"
  touch "$prefix/.built-inih"
fi
# CLI11 is headers only: Debian's own, as the desktop build uses them.
if [ ! -f "$prefix/.built-CLI11" ]; then
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/CLI "$prefix/include/"
  cp -r /usr/share/cmake/CLI11 "$prefix/share/cmake/"
  touch "$prefix/.built-CLI11"
fi

# --- the game ------------------------------------------------------------------------------------
say "building the game for wasm"
PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig emcmake cmake -S "$root" -B "$out/wasm" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DKELVARN_WEB_SOUNDS="$out/host/game/sndfx.sdl" -DKELVARN_TESTS=OFF >"$out/wasm-configure.log" 2>&1 || {
  tail -30 "$out/wasm-configure.log" >&2
  exit 1
}
cmake --build "$out/wasm" -j"$jobs" >"$out/wasm-build.log" 2>&1 || {
  grep -E "error|Error" "$out/wasm-build.log" | head -30 >&2
  echo "web.sh: the build failed; the whole log is $out/wasm-build.log" >&2
  exit 1
}
site=$out/site
rm -rf "$site"
mkdir -p "$site"
for f in index.html icon.png fonts-licence.txt kelvarn.js kelvarn.wasm kelvarn.data; do
  cp "$out/wasm/game/$f" "$site/"
done
say "the page is in $site"

if [ "$floor" -eq 1 ]; then
  # The floor of the measurements (bench/measure_web.mjs): the smallest SDL2 page, with the
  # same libraries and options, loaded by the same page.
  say "building the floor page"
  mkdir -p "$out/floor"
  em++ -O3 -fexceptions -std=c++20 -I"$prefix/include" -I"$prefix/include/SDL2" \
    "$root/bench/floor/web_floor.cpp" -o "$out/floor/kelvarn.js" -L"$prefix/lib" -lSDL2_ttf \
    -lfreetype -lz -lSDL2 -fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 \
    -sENVIRONMENT=web \
    @"$out/wasm/web-link.rsp"
  cp "$site/index.html" "$site/icon.png" "$out/floor/"
  say "the floor page is in $out/floor"
fi

if [ "$serve" -eq 1 ]; then
  say "serving $site on http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
fi
