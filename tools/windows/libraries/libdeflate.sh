# libdeflate: the PDF streams' compression. Version 1.14 builds with its own Makefile.
LINUX_PACKAGE=libdeflate-dev
SOURCE_PACKAGE=libdeflate
build_library() {
  local src=$1 prefix=$3
  make -C "$src" -j"$(nproc)" CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-gcc-ar-posix \
    CFLAGS=-O2 libdeflate.dll
  mkdir -p "$prefix/bin" "$prefix/lib/pkgconfig" "$prefix/include"
  cp "$src/libdeflate.dll" "$prefix/bin/"
  cp "$src/libdeflate.lib" "$prefix/lib/libdeflate.dll.a"
  cp "$src/libdeflate.h" "$prefix/include/"
  sed -e "s|@PREFIX@|$prefix|" -e "s|@LIBDIR@|$prefix/lib|" -e "s|@INCDIR@|$prefix/include|" \
      -e "s|@VERSION@|$(sed -n 's/^#define LIBDEFLATE_VERSION_STRING[^"]*"\(.*\)"/\1/p' "$src/libdeflate.h")|" \
      "$src/libdeflate.pc.in" > "$prefix/lib/pkgconfig/libdeflate.pc"
}
