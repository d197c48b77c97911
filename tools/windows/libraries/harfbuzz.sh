# HarfBuzz with hb-subset: the PDF's font subsets. Its CMake installs the subset DLL only with the
# utilities, so the recipe copies it.
LINUX_PACKAGE=libharfbuzz-dev
SOURCE_PACKAGE=harfbuzz
build_library() {
  windows_cmake "$1" "$2" "$3" -DBUILD_SHARED_LIBS=ON -DHB_BUILD_SUBSET=ON -DHB_HAVE_FREETYPE=OFF \
    -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_BUILD_UTILS=OFF -DHB_HAVE_GOBJECT=OFF -DBUILD_TESTING=OFF
  cmake --build "$2" && cmake --install "$2"
  cp "$2/libharfbuzz-subset.dll" "$3/bin/"
}
