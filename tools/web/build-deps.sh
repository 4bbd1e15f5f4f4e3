#!/usr/bin/env bash
# Builds the browser build's C libraries (SDL2, SDL2_mixer, Bullet, SQLite, zlib, Ogg Vorbis) with
# emscripten from Debian's own source packages, into a cache folder under the build tree. Each library
# is built once; delete its stamp (or the whole cache) to build it again. The system's apt sources are never
# touched: a private apt configuration under the cache lists the matching source archives.
#
# Usage: tools/web/build-deps.sh [CACHE_DIR]   (default: build/web-deps)
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
cache="$(mkdir -p "${1:-$root/build/web-deps}" && cd "${1:-$root/build/web-deps}" && pwd)"
prefix="$cache/prefix"
jobs="${JETWASH_WEB_JOBS:-6}"
source "$root/tools/web/web-env.sh"

log() { echo "[web-deps] $*"; }
fail() {
  echo "[web-deps] error: $*" >&2
  exit 1
}

for tool in emcc emcmake emmake dpkg-source apt-get make; do
  command -v "$tool" >/dev/null 2>&1 || fail "'$tool' is not installed (run ./play --web, which installs it)"
done

# --- Private apt configuration: the system's Debian archives, as source lists -------------------

# Prints deb-src entries for every Debian archive of this release found in the system's lists.
write_source_list() {
  local codename
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  [ -n "$codename" ] || fail "cannot tell the Debian release from /etc/os-release"
  # One-line lists: "deb [opts] URI SUITE COMPONENTS" for this release becomes deb-src.
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v c="$codename" '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ "^" c) { sub(/^deb /, "deb-src "); print; break } }' "$f"
  done
  # deb822 lists: each stanza whose suites belong to this release, with its type set to deb-src.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v c="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
      $0 ~ ("\nSuites:[ ]*" c) && $0 ~ /Types:[^\n]*deb/ {
        gsub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
  done
}

setup_apt() {
  local apt="$cache/apt"
  mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/sources.list.d"
  write_source_list >"$apt/sources.list.d/debian-src.sources.tmp"
  [ -s "$apt/sources.list.d/debian-src.sources.tmp" ] || fail "no Debian archive found in the system's apt sources"
  # deb822 stanzas and one-line entries cannot share a file: split them.
  grep '^deb-src ' "$apt/sources.list.d/debian-src.sources.tmp" >"$apt/sources.list" || true
  grep -v '^deb-src ' "$apt/sources.list.d/debian-src.sources.tmp" >"$apt/sources.list.d/debian-src.sources" || true
  rm "$apt/sources.list.d/debian-src.sources.tmp"
  cat >"$apt/apt.conf" <<CONF
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/sources.list.d";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt";
Dir::Cache::archives "$apt/archives";
CONF
  export APT_CONFIG="$apt/apt.conf"
  if [ ! -f "$apt/updated.stamp" ]; then
    log "reading the source package lists"
    apt-get update -q >"$apt/update.log" 2>&1 || fail "apt-get update failed (see $apt/update.log)"
    touch "$apt/updated.stamp"
  fi
}

# fetch_source PACKAGE: unpacks Debian's source of PACKAGE under src/ and prints its folder.
fetch_source() {
  local pkg="$1" dir
  dir="$(find "$cache/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" 2>/dev/null | head -1)"
  if [ -z "$dir" ]; then
    mkdir -p "$cache/src"
    # The newest version first; an archive that lists a version it no longer serves (a security
    # update's source can be missing from a mirror) falls back to the other versions listed.
    local version fetched=""
    for version in "" $(apt-cache showsrc "$pkg" 2>/dev/null | awk '/^Version:/ { print $2 }'); do
      if (cd "$cache/src" && apt-get source -q "$pkg${version:+=$version}" >>"$cache/src/$pkg.log" 2>&1); then
        fetched=yes
        break
      fi
    done
    [ -n "$fetched" ] || fail "apt-get source $pkg failed (see $cache/src/$pkg.log)"
    dir="$(find "$cache/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)"
  fi
  [ -n "$dir" ] || fail "the source of $pkg did not unpack under $cache/src"
  echo "$dir"
}

# --- The libraries --------------------------------------------------------------------------------

# cmake_build NAME SOURCE_DIR [CMAKE_ARGS...]: configures, builds and installs into the prefix.
cmake_build() {
  local name="$1" src="$2"
  shift 2
  local out="$cache/build/$name"
  mkdir -p "$out"
  emcmake cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$out/configure.log" 2>&1 || fail "$name: configure failed (see $out/configure.log)"
  cmake --build "$out" -j "$jobs" >"$out/build.log" 2>&1 || fail "$name: build failed (see $out/build.log)"
  cmake --install "$out" >"$out/install.log" 2>&1 || fail "$name: install failed (see $out/install.log)"
}

build_sdl2() {
  cmake_build sdl2 "$(fetch_source libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

build_sdl2_mixer() {
  # WAV and Ogg Vorbis through the bundled decoders only: nothing else to fetch or link.
  cmake_build sdl2_mixer "$(fetch_source libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
}

build_bullet() {
  cmake_build bullet "$(fetch_source bullet)" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
}

build_sqlite() {
  # Debian ships SQLite's full tree; its own build makes the single-file amalgamation on the host.
  local src out="$cache/build/sqlite"
  src="$(fetch_source sqlite3)"
  mkdir -p "$out"
  if [ ! -f "$out/sqlite3.c" ]; then
    (cd "$out" && "$src/configure" --disable-tcl >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) ||
      fail "sqlite: making the amalgamation failed (see $out/make.log)"
  fi
  # One thread, no extensions; exclusive locking lets the WAL journal live without shared memory, and
  # an early checkpoint keeps it small (the browser copies each changed file whole into IndexedDB).
  emcc -O2 -c "$out/sqlite3.c" -o "$out/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_DEFAULT_WAL_AUTOCHECKPOINT=100 -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 ||
    fail "sqlite: compiling the amalgamation failed"
  mkdir -p "$prefix/lib" "$prefix/include"
  emar rcs "$prefix/lib/libsqlite3.a" "$out/sqlite3.o"
  cp "$out/sqlite3.h" "$out/sqlite3ext.h" "$prefix/include/"
}

# emcc_library NAME OUT_DIR SOURCE...: compiles C files with emcc into lib/libNAME.a of the prefix
# (for libraries whose own configure checks do not run under emscripten). CFLAGS adds options.
emcc_library() {
  local name="$1" out="$2" c objects=()
  shift 2
  mkdir -p "$out" "$prefix/lib"
  for c in "$@"; do
    emcc -O2 ${CFLAGS:-} -c "$c" -o "$out/$(basename "$c" .c).o" || fail "$name: compiling $c failed"
    objects+=("$out/$(basename "$c" .c).o")
  done
  rm -f "$prefix/lib/lib$name.a"
  emar rcs "$prefix/lib/lib$name.a" "${objects[@]}"
}

build_zlib() {
  # Only the asset baker uses it (its PNG encoder), when it runs under Node during the browser build.
  local src c sources=()
  src="$(fetch_source zlib)"
  for c in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
    sources+=("$src/$c.c")
  done
  emcc_library z "$cache/build/zlib" "${sources[@]}"
  mkdir -p "$prefix/include"
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}

build_ogg() {
  # Its configure step cannot size C types under emscripten; the one header it would write says what
  # the fixed-width types are, which <stdint.h> already knows.
  local src
  src="$(fetch_source libogg)"
  mkdir -p "$prefix/include/ogg"
  cp "$src/include/ogg/ogg.h" "$src/include/ogg/os_types.h" "$prefix/include/ogg/"
  cat >"$prefix/include/ogg/config_types.h" <<'TYPES'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
TYPES
  CFLAGS="-I$prefix/include" emcc_library ogg "$cache/build/ogg" "$src/src/bitwise.c" "$src/src/framing.c"
}

build_vorbis() {
  # The game decodes its Ogg Vorbis sounds with vorbisfile, and the asset baker encodes them with
  # vorbisenc; the file list is the library's own (lib/Makefile.am).
  local src f core=()
  src="$(fetch_source libvorbis)"
  for f in mdct smallft block envelope window lsp lpc analysis synthesis psy info floor1 floor0 res0 \
    mapping0 registry codebook sharedbook lookup bitrate; do
    core+=("$src/lib/$f.c")
  done
  export CFLAGS="-I$prefix/include -I$src/include -I$src/lib"
  emcc_library vorbis "$cache/build/vorbis" "${core[@]}"
  emcc_library vorbisfile "$cache/build/vorbisfile" "$src/lib/vorbisfile.c"
  emcc_library vorbisenc "$cache/build/vorbisenc" "$src/lib/vorbisenc.c"
  unset CFLAGS
  mkdir -p "$prefix/include/vorbis"
  cp "$src/include/vorbis/"*.h "$prefix/include/vorbis/"
}

build_headers() {
  # The header-only libraries are the Debian -dev packages' own headers, linked into the prefix so that
  # the browser build sees them without the host's other headers.
  mkdir -p "$prefix/include"
  local h
  for h in fmt nlohmann glm stb tiny_gltf.h; do
    [ -e "/usr/include/$h" ] || fail "/usr/include/$h is missing (run ./play --web, which installs it)"
    ln -sfn "/usr/include/$h" "$prefix/include/$h"
  done
}

# step NAME: runs build_NAME unless its stamp says it is done.
step() {
  local stamp="$cache/stamps/$1"
  if [ -f "$stamp" ]; then
    log "$1: cached"
    return
  fi
  log "$1: building"
  "build_$1"
  mkdir -p "$cache/stamps"
  touch "$stamp"
}

step headers
setup_apt
step sqlite
step bullet
step sdl2
step sdl2_mixer
step zlib
step ogg
step vorbis
log "done: $prefix"
