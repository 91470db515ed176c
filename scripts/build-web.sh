#!/usr/bin/env bash
# Builds the game for the browser into build/web/ (index.html, cubetrail.js/.wasm/.data, the
# manifest and service worker) and the same code for node (build/web/cubetrail-node.js).
#
# Installs what it needs from Debian (emscripten, node-acorn, tcl and dpkg-dev for the sources,
# chromium for `scripts/test.sh web`), adds a deb-src entry beside apt's deb entry, and builds
# SDL2, Bullet and SQLite from Debian's source packages once into build/web-deps/ (a second run
# rebuilds only the game). Emscripten's own ports download their sources, so none is used; its
# OpenAL (on Web Audio) and WebGL come with Debian's package.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
deps="$root/build/web-deps"
jobs="${CUBETRAIL_JOBS:-$(nproc)}"

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
}

# Debian's source packages come from the same archive as its binaries.
add_source_entry() {
  local list=/etc/apt/sources.list.d/cubetrail-src.sources
  grep -rqs "^Types:.*deb-src" /etc/apt/sources.list.d/ /etc/apt/sources.list 2>/dev/null && return 0
  "${sudo_cmd[@]}" tee "$list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  "${sudo_cmd[@]}" apt-get update -qq
}

install_packages emscripten node-acorn dpkg-dev tcl chromium python3-websocket \
  nlohmann-json3-dev libglm-dev libstb-dev cmake ninja-build
# emcc's JavaScript optimiser finds acorn among Debian's node modules.
export NODE_PATH=/usr/share/nodejs
# Emscripten's prebuilt system libraries are used as Debian ships them (its cache is frozen).
export EM_FROZEN_CACHE=1

fetch_source() {  # package -> unpacked folder under $deps/src
  local package="$1"
  mkdir -p "$deps/src"
  if ! ls -d "$deps/src/$package"-*/ >/dev/null 2>&1; then
    add_source_entry
    (cd "$deps/src" && apt-get source -qq "$package" >/dev/null 2>&1 || apt-get source "$package")
  fi
  ls -d "$deps/src/$package"-*/ | head -1
}

# The web's floating point: no fused multiply-add, so that wasm and x86-64 round alike.
export CFLAGS="-O2 -ffp-contract=off"
export CXXFLAGS="-O2 -ffp-contract=off"

build_sdl() {
  [ -f "$deps/lib/libSDL2.a" ] && return 0
  local src; src="$(fetch_source libsdl2)"
  emcmake cmake -S "$src" -B "$deps/build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF >/dev/null
  cmake --build "$deps/build/sdl2" -j "$jobs" >/dev/null
  cmake --install "$deps/build/sdl2" >/dev/null
}

build_bullet() {
  [ -f "$deps/lib/libBulletDynamics.a" ] && return 0
  local src; src="$(fetch_source bullet)"
  emcmake cmake -S "$src" -B "$deps/build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBULLET2_MULTITHREADING=OFF \
    -DCMAKE_CXX_FLAGS="$CXXFLAGS -DBT_USE_SSE_IN_API=0" >/dev/null
  cmake --build "$deps/build/bullet" -j "$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
  mkdir -p "$deps/lib" "$deps/include/bullet"
  cp "$deps"/build/bullet/src/*/lib*.a "$deps/lib/"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$deps/include/bullet/" \;)
}

# SQLite's one-file build is generated from its sources by its own makefile (with tclsh), then
# compiled for the web with a single connection in mind: exclusive locking keeps the write-ahead
# log's index in memory, as the browser has no shared memory between processes.
build_sqlite() {
  [ -f "$deps/lib/libsqlite3.a" ] && return 0
  local src; src="$(fetch_source sqlite3)"
  mkdir -p "$deps/build/sqlite3" "$deps/lib" "$deps/include"
  (cd "$deps/build/sqlite3" && CFLAGS= "$src/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
  emcc $CFLAGS -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 \
    -DSQLITE_OMIT_DEPRECATED -c "$deps/build/sqlite3/sqlite3.c" -o "$deps/build/sqlite3/sqlite3.o"
  emar rcs "$deps/lib/libsqlite3.a" "$deps/build/sqlite3/sqlite3.o"
  cp "$deps/build/sqlite3/sqlite3.h" "$deps/build/sqlite3/sqlite3ext.h" "$deps/include/"
}

# Header-only libraries as Debian installs them, each under its own folder so that no other
# system header is seen by the web compiler.
link_headers() {
  mkdir -p "$deps/headers"
  ln -sfn /usr/include/glm "$deps/headers/glm"
  ln -sfn /usr/include/nlohmann "$deps/headers/nlohmann"
  ln -sfn /usr/include/stb "$deps/headers/stb"
}

build_sdl
build_bullet
build_sqlite
link_headers

cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
echo "build-web: the page is in build/web/ (serve it: python3 -m http.server -d build/web 8000)"
