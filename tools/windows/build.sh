#!/usr/bin/env bash
# The Windows program, cross-built on Debian: tools/windows/build.sh LINUX_BUILD_DIR
# (run by `./rosterpad.sh windows` after the Linux build, which the checks compare against).
#   1. the libraries, from Debian's source packages, cached in ~/.cache/rosterpad/windows/
#   2. Rosterpad for x86_64-w64-mingw32 in build-windows/build/
#   3. the program folder, the zip and the NSIS installer in build-windows/
#   4. the checks under Wine (tools/windows/wine_checks.sh)
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
linux_build=$(cd "${1:?usage: tools/windows/build.sh LINUX_BUILD_DIR}" && pwd)
source tools/windows/libraries.sh
source tools/windows/program_folder.sh

out=$PWD/build-windows
mkdir -p "$out"
started=$SECONDS
echo "Windows libraries:"
build_windows_libraries

echo "Rosterpad for Windows:"
# The command icons, drawn from their SVG files by the Linux build (the Windows Qt has no Svg).
cmake --build "$linux_build" --target command_icon_pngs >/dev/null
pkgconfig=/usr/x86_64-w64-mingw32/lib/pkgconfig  # zlib (libz-mingw-w64-dev)
IFS=';' read -r -a prefixes <<<"$WINDOWS_PREFIXES"
for p in "${prefixes[@]}"; do pkgconfig="${pkgconfig:+$pkgconfig:}$p/lib/pkgconfig"; done
qt_prefix=$(printf '%s\n' "${prefixes[@]}" | grep '/qtbase-')
# CMake keeps what pkg-config found: a library rebuilt into another folder needs a fresh configure.
if [ "$(cat "$out/build/.library-folders" 2>/dev/null)" != "$WINDOWS_PREFIXES" ]; then
  rm -f "$out/build/CMakeCache.txt"
fi
PKG_CONFIG_LIBDIR="$pkgconfig" PKG_CONFIG_SYSROOT_DIR=/ \
  windows_cmake . "$out/build" "$out/install" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DQt6_DIR="$qt_prefix/lib/cmake/Qt6" \
    -DROSTERPAD_BENCH=OFF -DROSTERPAD_COMMAND_ICON_PNGS="$linux_build/command-icons" >"$out/configure.log" 2>&1 ||
  { tail -40 "$out/configure.log"; exit 1; }
echo "$WINDOWS_PREFIXES" >"$out/build/.library-folders"
cmake --build "$out/build" -j"$(nproc)"

echo "Program folder, zip and installer:"
make_program_folder "$out/build" "$out"
make_zip "$out"
make_installer "$out"

echo "Checks under Wine:"
tools/windows/wine_checks.sh "$out" "$linux_build"
echo "Windows build and checks done in $((SECONDS - started)) s"
