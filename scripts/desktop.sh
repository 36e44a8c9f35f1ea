#!/usr/bin/env bash
# The suite on the X display: builds it (scripts/setup.sh, unless KOBU_BUILD_DIR names a build
# folder), installs it into the root folder ($KOBU_ROOT, default out/root of the checkout:
# drive C: is $KOBU_ROOT/c, the installation C:\KOBU), lays out its settings chain and data
# folder where they are missing (kobusetup) and starts the input program on the display that
# DISPLAY names. The root may be empty; an installation that is there is brought up to this
# build, its settings and projects kept. KOBU_DISPLAY set to "" runs the input program
# headless on its run script instead ($KOBU_SCRIPT).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${KOBU_BUILD_DIR:-}" ]; then
  scripts/setup.sh
  KOBU_BUILD_DIR=build/release
fi
export KOBU_ROOT="${KOBU_ROOT:-$PWD/out/root}"
INST="$KOBU_ROOT/c/KOBU"
mkdir -p "$INST"
# The build's install writes its manifest into the build folder: under the lock the tests
# take for their installs of the same build.
flock "$KOBU_BUILD_DIR/test-suite.lock" cmake --install "$KOBU_BUILD_DIR" --prefix "$INST" >/dev/null
"$INST/kobusetup"
export KOBU_DISPLAY="${KOBU_DISPLAY-x11}"
exec "$INST/KOBU"
