#!/usr/bin/env bash
# Builds the libraries the browser version links (SDL2, FreeType, libpng,
# zlib, libogg, libvorbis, giflib) from Debian's source packages as static
# WebAssembly libraries, into a prefix cached outside the checkout:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/pogwin-web/<key>
# The key is emscripten's version, the source packages' versions and a hash
# of this script, so any change to them builds a fresh prefix. The stamp file
# is written last: a prefix without it (an interrupted build) is built again.
# Says what it does on stderr and prints only the prefix on stdout. A step
# that fails stops the build and names its log, whose end is shown.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
jobs="${POGWIN_WEB_JOBS:-$(nproc)}"
packages=(zlib libpng1.6 freetype libogg libvorbis giflib libsdl2)

export NODE_PATH=/usr/share/nodejs
emver="$(emcc -dumpversion)"
versions=""
for p in "${packages[@]}"; do
  v="$(apt-cache showsrc "$p" | awk '/^Version:/{print $2; exit}')"
  [ -n "$v" ] || { echo "build_libs: no source package $p (is the deb-src entry there?)" >&2; exit 1; }
  versions+="$p=$v "
done
script_hash="$(cat "$0" | sha256sum | cut -c1-12)"
key="$(printf '%s %s %s' "$emver" "$versions" "$script_hash" | sha256sum | cut -c1-16)"
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/pogwin-web"
prefix="$cache_root/$key"
stamp="$prefix/.complete"

say() { echo "build_libs: $*" >&2; }

if [ -f "$stamp" ]; then
  say "cached libraries at $prefix"
  echo "$prefix"
  exit 0
fi

rm -rf "$prefix"
work="$cache_root/work-$key"
rm -rf "$work"
mkdir -p "$prefix" "$work"
say "building into $prefix (emscripten $emver; $versions)"

# Runs a step with its output in a log; a failure stops the build with the
# log's path and its last lines.
logged() {
  local log="$1"; shift
  if ! "$@" >>"$log" 2>&1; then
    say "FAILED: $* (log: $log)"
    tail -n 20 "$log" | sed 's/^/  | /' >&2
    exit 1
  fi
}

# apt-get source picks the newest version it knows, which is the main
# archive's when only the main suite has a deb-src entry.
cd "$work"
for p in "${packages[@]}"; do
  logged "$work/$p.source.log" apt-get source -q --download-only "$p"
done
for d in *.dsc; do
  logged "$work/${d%.dsc}.unpack.log" dpkg-source -x "$d"
done

# A package's unpacked source folder; none stops the build (a step must never
# run in some other folder).
srcdir() {
  local d; d="$(find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n1)"
  [ -n "$d" ] || { say "FAILED: no unpacked source of $1 in $work"; exit 1; }
  echo "$d"
}

cflags="-O2"
# emcmake's own emulator flag makes node 20 exit, so every try_run fails.
emulator="/usr/bin/node;--no-experimental-fetch"
cm() {
  local src; src="$(srcdir "$1")"; shift
  local bld="$src/_wasm" name; name="$(basename "$src")"
  logged "$work/$name.configure.log" emcmake cmake -S "$src" -B "$bld" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_FLAGS="$cflags" \
    -DBUILD_SHARED_LIBS=OFF "$@"
  logged "$work/$name.build.log" cmake --build "$bld" -j"$jobs"
  logged "$work/$name.build.log" cmake --install "$bld"
}
t() { local s=$SECONDS; "$@"; say "$2 done in $((SECONDS - s)) s"; }

build_zlib() {
  local s; s="$(srcdir zlib)"
  cd "$s"
  CFLAGS="$cflags" logged "$work/zlib.configure.log" emconfigure ./configure --static --prefix="$prefix"
  logged "$work/zlib.build.log" emmake make -j"$jobs" libz.a
  logged "$work/zlib.build.log" emmake make install
  cd "$work"
}
build_png() {
  cm libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}
build_freetype() {
  cm freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}
build_ogg() { cm libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF; }
build_vorbis() {
  cm libvorbis -DOGG_LIBRARY="$prefix/lib/libogg.a" -DOGG_INCLUDE_DIR="$prefix/include"
}
build_gif() {
  # giflib ships a plain Makefile: compile its library sources directly.
  local s; s="$(srcdir giflib)"
  local objs=()
  for f in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    logged "$work/giflib.build.log" emcc $cflags -c "$s/$f.c" -o "$work/gif_$f.o"
    objs+=("$work/gif_$f.o")
  done
  mkdir -p "$prefix/lib" "$prefix/include"
  emar rcs "$prefix/lib/libgif.a" "${objs[@]}"
  cp "$s/gif_lib.h" "$prefix/include/"
}
build_sdl() {
  cm libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
}

t build_zlib zlib
t build_png libpng
t build_freetype freetype
t build_ogg libogg
t build_vorbis libvorbis
t build_gif giflib
t build_sdl SDL2

for lib in z png16 freetype ogg vorbis vorbisfile gif SDL2; do
  [ -f "$prefix/lib/lib$lib.a" ] || { say "FAILED: lib$lib.a missing after the build (logs in $work)"; exit 1; }
done
cd "$cache_root"
rm -rf "$work"
echo "$versions emscripten=$emver" >"$stamp"
say "libraries ready at $prefix"
echo "$prefix"
