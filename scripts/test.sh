#!/usr/bin/env bash
# Installs what is missing, builds with the given preset (default: debug) and runs every test.
# CUBETRAIL_CMAKE_ARGS, when set, adds cache settings to the configure step (CI uses it to keep
# its builds lean).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
scripts/install-deps.sh
# shellcheck disable=SC2086  # the extra arguments are words on purpose
cmake --preset "$preset" ${CUBETRAIL_CMAKE_ARGS:-}
cmake --build --preset "$preset" -j "$(nproc)"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
ctest --preset "$preset" -j "$(nproc)"
