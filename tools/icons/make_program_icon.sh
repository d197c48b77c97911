#!/bin/sh
# Remakes resources/icons/rosterpad.ico, the icon of the Windows executables, from
# resources/icons/rosterpad.svg at 16, 32, 48 and 256 pixels, drawn by rasterize_icons (a Linux
# build's tools/icons/rasterize_icons) and packed by make_ico.py:
#   tools/icons/make_program_icon.sh BUILD_DIR
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: make_program_icon.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$build/tools/icons/rasterize_icons" --sizes 16,32,48,256 "$work" "$here/resources/icons/rosterpad.svg"
python3 "$here/tools/icons/make_ico.py" "$here/resources/icons/rosterpad.ico" \
  "$work/rosterpad-16.png" "$work/rosterpad-32.png" "$work/rosterpad-48.png" "$work/rosterpad-256.png"
