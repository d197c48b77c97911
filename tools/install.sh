#!/usr/bin/env bash
# Installs a built program: tools/install.sh BUILD_DIR PREFIX
# What is installed is the build's install rules (tools/package/CMakeLists.txt, the same the Debian
# package lays out): PREFIX/lib/rosterpad gets the executables, Data/ and the files beside them;
# PREFIX/bin the launchers; PREFIX/share the desktop entry, the .LRM file type, the icons and the
# guide. The desktop's databases are told when their tools are present.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: tools/install.sh BUILD_DIR PREFIX" >&2; exit 1; }
build=$(cd "$1" && pwd)
mkdir -p "$2"
prefix=$(cd "$2" && pwd)
bin="$prefix/bin" share="$prefix/share"

cmake --install "$build" --prefix "$prefix" >/dev/null

if command -v update-mime-database >/dev/null; then update-mime-database "$share/mime"; fi
if command -v update-desktop-database >/dev/null; then update-desktop-database "$share/applications"; fi
if command -v gtk-update-icon-cache >/dev/null; then gtk-update-icon-cache -q -t "$share/icons/hicolor" || true; fi
if command -v xdg-mime >/dev/null && [ "$prefix" = "$HOME/.local" ]; then
  xdg-mime default rosterpad.desktop application/x-rosterpad-lrm || true
fi
echo "Installed under $prefix: $bin/rosterpad, $bin/rosterpad-cli"
