#!/usr/bin/env bash
# Remakes docs/screenshots/ from the full sample form, in a virtual X screen when xvfb-run is
# present (else on the offscreen platform). Run after ./rosterpad.sh has built build/.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
cmake --build build --target rosterpad-screenshots >/dev/null
export ROSTERPAD_NO_SPLASH_WAIT=1
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1366x768x24" build/tools/rosterpad-screenshots build tests/fixtures/full_sample.LRM docs/screenshots
else
  QT_QPA_PLATFORM=offscreen build/tools/rosterpad-screenshots build tests/fixtures/full_sample.LRM docs/screenshots
fi
