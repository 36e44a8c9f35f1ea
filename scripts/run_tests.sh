#!/usr/bin/env bash
# Sets up and runs every test: the normal build, the sanitizer build with bounded fuzzing,
# and the main job on a fresh root. Each part prints the time it took.
set -euo pipefail
cd "$(dirname "$0")/.."
# The suite's own code builds without warnings: CI fails on one (release and sanitizer builds).
export KOBU_WERROR=ON
# The test command runs no benchmark, and its builds keep line tables only as debug information
# (a fifth less compile time, a quarter of the objects' size), and it compiles the tests' own
# sources without optimisation (about half their compile time; the libraries keep theirs) with
# the test framework's and the standard headers precompiled once (a quarter less), each test
# program's sources compiled as one unit (a third less).
export KOBU_BENCH=OFF KOBU_LINE_TABLES=ON KOBU_TESTS_O0=ON KOBU_PCH=ON KOBU_UNITY_TESTS=ON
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
# The whole-sample suites run every shipped sample in the normal build; under the sanitizers
# each runs one or two, which between them drive every program path the others do: the
# two-by-four house of sample 3 (its input, figure, calculation and result lists), the concrete
# ground storey and piles of sample 4, the mat, trusses and basement of sample 5. Every other
# test, each program's road through the installed suite and the kill tests run in both builds.
skip=(
  '^Shipped/FigureSamples\.PlansShownAndPrintedInEveryLayout/Sample[125] '
  '^Shipped/Samples\.InputListsShowTheBuildingAsEntered/Sample[12] '
  '^Shipped/CalcChapters\.PagesMatchTheirReferences/Sample[12] '
  '^Shipped/ScriptSamples\.ListsShowWhatTheScriptEnters/Sample[123] '
  '^Shipped/SampleRoof\.TheEngineCarriesTheRoofTheRoofProgramLaidOut/Sample[124] '
  '^Samples/Pairs\.RecordNumbersNameTheRightRecords/Sample[123] '
  '^Samples/FoundSample\.ItsRoutinesRunAndTheLoadPointsCarryTheLowestLevel/[12]$'
  '^Samples/MemberSheets\.PrintWithTheirResultsAndTheSummaryCountsThem/Sample[1267] '
)
SANITIZER_SKIP=$(IFS='|'; echo "${skip[*]}")
run_ctest() {
  TMPDIR="$(test_tmp "$1")" ctest --test-dir "$1" --output-on-failure -j"$JOBS" -E "$DISPLAY_TESTS${2:+|$2}"
}
run_display_tests() {
  # They depend on the X server's timing: a failed one is run again, up to three runs.
  TMPDIR="$(test_tmp "$1")" ctest --test-dir "$1" --output-on-failure -R "$DISPLAY_TESTS" --repeat until-pass:3
}

echo "== main job on a fresh root"
rm -rf out/ci-root
KOBU_ROOT="$PWD/out/ci-root" scripts/run_sample.sh >/dev/null
took "main job"

echo "== address and undefined-behaviour sanitizers, and bounded fuzzing"
# One clang build serves both: the libraries and programs under the sanitizers at -O1 (the
# whole-sample tests' programs run in half the user time of -O0), assertions on, with the
# fuzzing coverage (the fuzz targets see and check the code they drive); the tests' own sources
# at -O0 with the precompiled headers and not instrumented (the libraries and programs they
# drive are; the build takes a quarter less). Its tests are the sanitizer tests and the fuzz
# targets, each fuzzing for a bounded time. The display tests run in the normal build only:
# under the sanitizers they would test the X server's timing more than the code.
# A sanitizer build folder configured with another compiler (GCC, before this build was clang's)
# is made afresh: a folder keeps the compiler it was first configured with.
if [ -f build/asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' build/asan/CMakeCache.txt; then
  rm -rf build/asan
fi
CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DKOBU_SANITIZE=ON -DKOBU_SANITIZE_O1=ON \
  -DKOBU_SANITIZE_TESTS=OFF -DKOBU_FUZZ=ON -DKOBU_BENCH=OFF -DKOBU_LINE_TABLES=ON \
  -DKOBU_TESTS_O0=ON -DKOBU_PCH=ON -DKOBU_UNITY_TESTS=ON -DCMAKE_BUILD_TYPE=Debug \
  -DKOBU_WERROR=ON >/dev/null
cmake --build build/asan -j"$JOBS"
run_ctest build/asan "$SANITIZER_SKIP"
took "sanitizer and fuzzing build and tests"

echo "== tests"
run_ctest build/release
run_display_tests build/release
took "tests"
