#!/usr/bin/env bash
# Sets up and runs every test: the normal build, the sanitizer build, bounded fuzzing,
# and the main job on a fresh root.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
JOBS=$(nproc)

echo "== main job on a fresh root"
rm -rf out/ci-root
KOBU_ROOT="$PWD/out/ci-root" scripts/run_sample.sh >/dev/null

echo "== fuzzing (bounded)"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DKOBU_FUZZ=ON -DKOBU_TESTS=OFF \
  -DKOBU_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz -j"$JOBS"
ctest --test-dir build/fuzz --output-on-failure -j"$JOBS"

echo "== address and undefined-behaviour sanitizers"
cmake -S . -B build/asan -G Ninja -DKOBU_SANITIZE=ON -DKOBU_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/asan -j"$JOBS"
ctest --test-dir build/asan --output-on-failure -j"$JOBS"

echo "== tests"
ctest --test-dir build/release --output-on-failure -j"$JOBS"
