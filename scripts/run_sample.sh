#!/usr/bin/env bash
# Main job: set up, install the suite into a headless root folder and run the road of one
# calculation on a sample building (sample 3, or the sample named by 1 to 6, or a run
# script of the input program given by its path).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export KOBU_ROOT="${KOBU_ROOT:-$PWD/out/root}"
mkdir -p "$KOBU_ROOT"
# The installation folder is C:\KOBU of the root.
INST="$KOBU_ROOT/c/KOBU"
cmake --install build/release --prefix "$INST" >/dev/null
case "${1:-3}" in
  1|2|3|4|5|6) sample="$INST/samples/sample${1:-3}.txt" ;;
  *) sample="$1" ;;
esac
"$INST/kobujob" "$sample"
