#!/usr/bin/env bash
# Main job: set up, install the suite into a headless root folder and run it on the sample.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export KOBU_ROOT="${KOBU_ROOT:-$PWD/out/root}"
mkdir -p "$KOBU_ROOT"
# The installation folder is C:\KOBU of the root.
cmake --install build/release --prefix "$KOBU_ROOT/c/KOBU" >/dev/null
"$KOBU_ROOT/c/KOBU/kobujob" "$@"
