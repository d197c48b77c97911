# libpng: the PNG export (zlib from MinGW's libz-mingw-w64-dev).
LINUX_PACKAGE=libpng-dev
SOURCE_PACKAGE=libpng1.6
build_library() {
  windows_cmake "$1" "$2" "$3" -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
  cmake --build "$2" && cmake --install "$2"
}
