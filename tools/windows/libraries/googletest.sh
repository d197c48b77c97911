# GoogleTest, from the sources Debian ships in /usr/src/googletest: the tests built for Windows.
LINUX_PACKAGE=googletest
SOURCE_FOLDER=/usr/src/googletest
build_library() {
  windows_cmake "$1" "$2" "$3" -Dgtest_disable_pthreads=OFF -DBUILD_GMOCK=OFF -DBUILD_SHARED_LIBS=OFF
  cmake --build "$2" && cmake --install "$2"
}
