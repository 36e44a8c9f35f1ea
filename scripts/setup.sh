#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks (Debian packages only) and builds the suite:
# every target, or only the one named (scripts/run_sample.sh builds kobu_installed, the
# programs and data files the main job installs and runs).
set -euo pipefail
cd "$(dirname "$0")/.."

PKGS="g++ cmake ninja-build pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libpango1.0-dev fonts-ipafont-gothic fonts-ipafont-mincho
  xvfb xdotool x11-utils openbox uim-xim locales poppler-utils clang libclang-rt-14-dev
  liblapack-dev libx11-dev zlib1g-dev strace"
missing=""
for p in $PKGS; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

JOBS=$(nproc)
# KOBU_WERROR=ON (set by scripts/run_tests.sh) fails the build on a warning. KOBU_BENCH=OFF
# (set by the test command, which runs no benchmark) leaves the benchmark programs out and
# KOBU_LINE_TABLES=ON (set by the test command too) keeps line tables only as debug
# information, KOBU_TESTS_O0=ON (the test command's) compiles the tests' own sources without
# optimisation, KOBU_PCH=ON (the test command's too) precompiles the test framework's and the
# common standard headers, KOBU_UNITY_TESTS=ON (the test command's too) compiles each test
# program's sources as one unit. Unset, a build keeps what it was configured with (benchmarks built
# by default).
opts=(-DKOBU_WERROR="${KOBU_WERROR:-OFF}")
[ -n "${KOBU_BENCH:-}" ] && opts+=(-DKOBU_BENCH="$KOBU_BENCH")
[ -n "${KOBU_PCH:-}" ] && opts+=(-DKOBU_PCH="$KOBU_PCH")
[ -n "${KOBU_UNITY_TESTS:-}" ] && opts+=(-DKOBU_UNITY_TESTS="$KOBU_UNITY_TESTS")
[ -n "${KOBU_LINE_TABLES:-}" ] && opts+=(-DKOBU_LINE_TABLES="$KOBU_LINE_TABLES")
[ -n "${KOBU_TESTS_O0:-}" ] && opts+=(-DKOBU_TESTS_O0="$KOBU_TESTS_O0")
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${opts[@]}" >/dev/null
cmake --build build/release -j"$JOBS" ${1:+--target "$1"}
