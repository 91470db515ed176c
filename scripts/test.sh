#!/usr/bin/env bash
# Installs what is missing, builds with the given preset (default: debug) and runs every test.
# CUBETRAIL_CMAKE_ARGS, when set, adds cache settings to the configure step (CI uses it to keep
# its builds lean).
#
# Run as root (as CI is), the store's tests run a second time as the unprivileged user "nobody":
# root passes every file permission, so the cases of a read-only or unreadable store skip under
# root and only run there.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
scripts/install-deps.sh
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
