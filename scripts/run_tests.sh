#!/usr/bin/env bash
# Sets up and runs every test: the normal build, the sanitizer build, bounded fuzzing,
# and the main job on a fresh root. Each part prints the time it took.
set -euo pipefail
cd "$(dirname "$0")/.."
# The suite's own code builds without warnings: CI fails on one (release and sanitizer builds).
export KOBU_WERROR=ON
# The test command runs no benchmark, and its builds keep line tables only as debug information
# (a fifth less compile time, a quarter of the objects' size), and it compiles the tests' own
# sources without optimisation (about half their compile time; the libraries keep theirs).
export KOBU_BENCH=OFF KOBU_LINE_TABLES=ON KOBU_TESTS_O0=ON
took() { echo "== $1 took $((SECONDS - start)) s"; start=$SECONDS; }
start=$SECONDS
scripts/setup.sh
took "set-up and the normal build"
JOBS=$(nproc)
# Tests on the X display wait for windows and key events in real time: they run one at a
# time after the others, so that a loaded machine cannot starve them.
DISPLAY_TESTS='^(Desktop|DesktopHere|X11Session)\.'
# The tests' temporary roots are made in the build folder, on the file system of the build's
# installed image, so that the programs are linked into them, not copied.
test_tmp() {
  rm -rf "$1/tmp" && mkdir -p "$1/tmp" && echo "$PWD/$1/tmp"
}
run_ctest() {
  TMPDIR="$(test_tmp "$1")" ctest --test-dir "$1" --output-on-failure -j"$JOBS" -E "$DISPLAY_TESTS"
}
run_display_tests() {
  # They depend on the X server's timing: a failed one is run again, up to three runs.
  TMPDIR="$(test_tmp "$1")" ctest --test-dir "$1" --output-on-failure -R "$DISPLAY_TESTS" --repeat until-pass:3
}

echo "== main job on a fresh root"
rm -rf out/ci-root
KOBU_ROOT="$PWD/out/ci-root" scripts/run_sample.sh >/dev/null
took "main job"

echo "== fuzzing (bounded)"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DKOBU_FUZZ=ON -DKOBU_TESTS=OFF \
  -DKOBU_BENCH=OFF -DKOBU_LINE_TABLES=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOBU_WERROR=ON \
  >/dev/null
# Only what the fuzz tests run: the fuzz targets and the libraries they drive.
cmake --build build/fuzz -j"$JOBS" --target kobu_fuzzers
ctest --test-dir build/fuzz --output-on-failure -j"$JOBS"
took "fuzzing"

echo "== address and undefined-behaviour sanitizers"
# The display tests run in the normal build only: under the sanitizers they would test the X
# server's timing more than the code.
cmake -S . -B build/asan -G Ninja -DKOBU_SANITIZE=ON -DKOBU_BENCH=OFF \
  -DKOBU_LINE_TABLES=ON -DCMAKE_BUILD_TYPE=Debug -DKOBU_WERROR=ON >/dev/null
cmake --build build/asan -j"$JOBS"
run_ctest build/asan
took "sanitizer build and tests"

echo "== tests"
run_ctest build/release
run_display_tests build/release
took "tests"
