#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs them (see docs/fuzzing.md).
#   scripts/fuzz.sh                   every target for a fixed number of runs, as CI does
#   scripts/fuzz.sh TARGET [SECONDS]  one target (scene_file, input_script, command_line,
#                                     store_values, font_file, image_file, wav_file) for SECONDS
#                                     (default 600), growing its corpus
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/fuzz
targets=(scene_file input_script command_line store_values font_file image_file wav_file)
# Runs per target in the CI pass, about a second each (a font or a store is slow: each font is
# baked, each store is a database file): a smoke test that every target builds, starts from its
# seeds and still holds on them and on what a few thousand mutations make of them. Longer
# searches are run by hand (below).
ci_runs=(5000 40000 60000 500 1000 50000 80000)

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
CXX=clang++ CC=clang cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUBETRAIL_FUZZ=ON \
  -DCUBETRAIL_TESTS=OFF -DCUBETRAIL_BENCH=OFF -DCUBETRAIL_WERROR=ON >/dev/null
cmake --build "$build" --target fuzz_targets -j "$(nproc)"

# The scene and store targets write a file per input; memory-backed scratch keeps them fast.
if [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# New inputs go to build/fuzz/corpus/NAME; the seeds under tests/fuzz/corpus stay as committed.
# A crash leaves its input as build/fuzz/crash-* to replay: build/fuzz/tests/fuzz/fuzz_NAME FILE
fuzz() {
  local name=$1
  shift
  mkdir -p "$build/corpus/$name"
  "$build/tests/fuzz/fuzz_$name" -artifact_prefix="$build/" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    "$@" "$build/corpus/$name" "tests/fuzz/corpus/$name"
}

if [ $# -ge 1 ]; then
  fuzz "$1" -max_total_time="${2:-600}"
  exit 0
fi
for i in "${!targets[@]}"; do
  echo "fuzz: ${targets[$i]} for ${ci_runs[$i]} runs"
  fuzz "${targets[$i]}" -runs="${ci_runs[$i]}" -seed=1 -print_final_stats=1 2>&1 | tail -n 12
done
