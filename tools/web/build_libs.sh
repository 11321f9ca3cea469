#!/usr/bin/env bash
# Builds the libraries the browser version links (SDL2, FreeType, libpng,
# zlib, libogg, libvorbis, giflib) from Debian's source packages as static
# WebAssembly libraries, into a prefix cached outside the checkout:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/pogwin-web/<key>
# The key is emscripten's version, the source packages' versions and a hash
# of this script, so any change to them builds a fresh prefix. The stamp file
# is written last: a prefix without it (an interrupted build) is built again.
# Prints the prefix on its last line of output.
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

if [ -f "$stamp" ]; then
  echo "build_libs: cached libraries at $prefix"
  echo "$prefix"
  exit 0
fi

rm -rf "$prefix"
work="$cache_root/work-$key"
rm -rf "$work"
mkdir -p "$prefix" "$work"
echo "build_libs: building into $prefix (emscripten $emver; $versions)"

# apt-get source picks the newest version it knows, which is the main
# archive's when only the main suite has a deb-src entry.
(cd "$work" && for p in "${packages[@]}"; do apt-get source -qq --download-only "$p" >/dev/null 2>&1; done \
  && for d in *.dsc; do dpkg-source -x "$d" >/dev/null; done)

srcdir() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n1; }

cflags="-O2"
# emcmake's own emulator flag makes node 20 exit, so every try_run fails.
emulator="/usr/bin/node;--no-experimental-fetch"
cm() {
  local src="$1"; shift
  local bld="$src/_wasm"
  emcmake cmake -S "$src" -B "$bld" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_FLAGS="$cflags" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$(basename "$src").configure.log" 2>&1
  cmake --build "$bld" -j"$jobs" >"$work/$(basename "$src").build.log" 2>&1
  cmake --install "$bld" >>"$work/$(basename "$src").build.log" 2>&1
}
t() { local s=$SECONDS; "$@"; echo "build_libs: $2 done in $((SECONDS - s)) s"; }

build_zlib() {
  local s; s="$(srcdir zlib)"
  (cd "$s" && CFLAGS="$cflags" emconfigure ./configure --static --prefix="$prefix" >"$work/zlib.configure.log" 2>&1 \
    && emmake make -j"$jobs" libz.a >"$work/zlib.build.log" 2>&1 \
    && emmake make install >>"$work/zlib.build.log" 2>&1)
}
build_png() {
  cm "$(srcdir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}
build_freetype() {
  cm "$(srcdir freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}
build_ogg() { cm "$(srcdir libogg)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF; }
build_vorbis() {
  cm "$(srcdir libvorbis)" -DOGG_LIBRARY="$prefix/lib/libogg.a" -DOGG_INCLUDE_DIR="$prefix/include"
}
build_gif() {
  # giflib ships a plain Makefile: compile its library sources directly.
  local s; s="$(srcdir giflib)"
  local objs=()
  for f in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    emcc $cflags -c "$s/$f.c" -o "$work/gif_$f.o"
    objs+=("$work/gif_$f.o")
  done
  mkdir -p "$prefix/lib" "$prefix/include"
  emar rcs "$prefix/lib/libgif.a" "${objs[@]}"
  cp "$s/gif_lib.h" "$prefix/include/"
}
build_sdl() {
  cm "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
}

t build_zlib zlib
t build_png libpng
t build_freetype freetype
t build_ogg libogg
t build_vorbis libvorbis
t build_gif giflib
t build_sdl SDL2

for lib in z png16 freetype ogg vorbis vorbisfile gif SDL2; do
  [ -f "$prefix/lib/lib$lib.a" ] || { echo "build_libs: lib$lib.a missing after the build" >&2; exit 1; }
done
rm -rf "$work"
echo "$versions emscripten=$emver" >"$stamp"
echo "build_libs: libraries ready at $prefix"
echo "$prefix"
