# libxlsxwriter: the .xlsx export and the roster (zlib from MinGW's libz-mingw-w64-dev).
# Its own scratch files (USE_STANDARD_TMPFILE=OFF) go into the folder the program gives it; the C
# library's tmpfile() would write into the root of the current drive, which a clerk may not write.
LINUX_PACKAGE=libxlsxwriter-dev
SOURCE_PACKAGE=libxlsxwriter
build_library() {
  windows_cmake "$1" "$2" "$3" -DBUILD_SHARED_LIBS=ON -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
    -DUSE_SYSTEM_MINIZIP=OFF -DUSE_STANDARD_TMPFILE=OFF
  cmake --build "$2" && cmake --install "$2"
}
