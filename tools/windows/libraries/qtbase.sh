# Qt 6 base: Core, Gui, Widgets, PrintSupport, Test, the Windows and offscreen platform plugins and
# the JPEG image format; no SQL, network or D-Bus. Qt's own copies of zlib, libpng, libjpeg,
# FreeType, HarfBuzz and PCRE2 (in the Debian source too) are built into it; the host tools (moc,
# rcc, uic) are the Linux package's. The Debian source lacks wintab.h, so tablet events are off;
# the Windows platform plugin of 6.4.2 needs OpenGL, which stays on (loaded at run time).
LINUX_PACKAGE=qt6-base-dev
SOURCE_PACKAGE=qt6-base
build_library() {
  windows_cmake "$1" "$2" "$3" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_pkg_config=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF
  cmake --build "$2" && cmake --install "$2"
}
