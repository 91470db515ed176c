#!/usr/bin/env bash
# Installs what is missing, builds with the given preset (default: debug) and runs every test.
# CUBETRAIL_CMAKE_ARGS, when set, adds cache settings to the configure step (CI uses it to keep
# its builds lean).
#
#   scripts/test.sh web   builds the page and the node build (scripts/build-web.sh), and the
#                         Linux program they are compared with (the debug preset, if not built
#                         yet), then runs tests/web/run.py: the node build against the Linux
#                         program, and the page in headless chromium. CUBETRAIL_WEB_TESTS, when
#                         set, runs only the tests whose names contain one of its words.
#
# Run as root (as CI is), the store's tests run a second time as the unprivileged user "nobody":
# root passes every file permission, so the cases of a read-only or unreadable store skip under
# root and only run there.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
scripts/install-deps.sh

if [ "$preset" = web ]; then
  scripts/build-web.sh
  # shellcheck disable=SC2086  # the extra arguments are words on purpose
  cmake --preset debug ${CUBETRAIL_CMAKE_ARGS:-} >/dev/null
  cmake --build --preset debug --target cubetrail -j "$(nproc)"
  only=()
  for word in ${CUBETRAIL_WEB_TESTS:-}; do only+=(--only "$word"); done
  # Debian's python, which has python3-websocket (build-web.sh installs it).
  exec /usr/bin/python3 tests/web/run.py --native build/debug/src/app/cubetrail "${only[@]}"
fi

# shellcheck disable=SC2086  # the extra arguments are words on purpose
cmake --preset "$preset" ${CUBETRAIL_CMAKE_ARGS:-}
cmake --build --preset "$preset" -j "$(nproc)"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
ctest --preset "$preset" -j "$(nproc)"

if [ "$(id -u)" -eq 0 ]; then
  # A copy of the binary in a folder of its own, so that nobody needs no way into the build tree
  # (a clone under /root is closed to other users); the tests' scratch folders go to /tmp.
  unprivileged=$(mktemp -d)
  trap 'rm -rf "$unprivileged"' EXIT
  cp "build/$preset/tests/engine/store/test_store" "$unprivileged/"
  chmod 755 "$unprivileged"
  # (The sanitizers' suppressions name system libraries the store does not use, and their file
  # may be closed to nobody.)
  (cd "$unprivileged" && runuser -u nobody -- env -u LSAN_OPTIONS TMPDIR=/tmp ./test_store --gtest_brief=1)
fi
