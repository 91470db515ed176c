#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it; extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
# The game, and the font baker the README's content steps call.
cmake --build --preset release -j "$(nproc)" --target cubetrail bake_font
exec build/release/src/app/cubetrail "$@"
