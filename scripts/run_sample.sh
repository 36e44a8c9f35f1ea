#!/usr/bin/env bash
# Main job: set up, install the suite into a headless root folder and run the road of one
# calculation on a sample building (sample 3, or the sample named by 1 to 7, or a run
# script of the input program given by its path). It builds only what the job installs and
# runs (the programs, their libraries and the installed data; the test command builds the
# tests and benchmarks). The job shows a line per step and per engine stage; KOBU_JOB_TRACE=1
# shows every line the programs write to their run logs as well.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh kobu_installed
export KOBU_ROOT="${KOBU_ROOT:-$PWD/out/root}"
mkdir -p "$KOBU_ROOT"
# The installation folder is C:\KOBU of the root.
INST="$KOBU_ROOT/c/KOBU"
cmake --install build/release --prefix "$INST" >/dev/null
case "${1:-3}" in
  1|2|3|4|5|6|7) sample="$INST/samples/sample${1:-3}.txt" ;;
  *) sample="$1" ;;
esac
"$INST/kobujob" "$sample"
