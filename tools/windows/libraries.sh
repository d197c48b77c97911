# Sourced by tools/windows/build.sh: builds the libraries Rosterpad links for x86_64-w64-mingw32
# from Debian's own source packages, each into a folder of its own under $WINDOWS_CACHE named by
# the library, its source version and a digest of how it is built (its recipe in libraries/, the
# tool chain file, the compiler's version), so that a second run finds them and builds nothing.
#
# After build_windows_libraries, WINDOWS_PREFIXES holds the folders (a ;-list for CMake).

WINDOWS_CACHE="${ROSTERPAD_WINDOWS_CACHE:-$HOME/.cache/rosterpad/windows}"
WINDOWS_TOOLS_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# The order matters: a library may use those before it.
WINDOWS_LIBRARIES=(libdeflate libpng harfbuzz libxlsxwriter googletest qtbase)

# The source version a Linux package was built from, e.g. qt6-base-dev -> 6.4.2+dfsg-10.
linux_source_version() {
  dpkg-query -W -f='${source:Version}' "$1"
}

# Unpacks Debian source package $1 (the version the Linux build uses when the archive still has it,
# otherwise the newest one it has of the same upstream version) into folder $2, its patches applied.
# Prints the version used.
unpack_debian_source() {
  local package=$1 into=$2 wanted=$3
  local downloads="$WINDOWS_CACHE/sources"
  mkdir -p "$downloads"
  local upstream=${wanted%-*}
  local candidates
  candidates=$( { echo "$wanted"; apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -rV; } |
                awk -v up="$upstream" '!seen[$0]++ && index($0, up) == 1')
  local version
  for version in $candidates; do
    local dsc="$downloads/${package}_${version#*:}.dsc"
    if [ ! -f "$dsc" ] || ! (cd "$downloads" && dpkg-source --no-check -x --no-copy "$dsc" "$into" >/dev/null 2>&1); then
      rm -rf "$into"
      (cd "$downloads" && apt-get source --download-only -q "$package=$version" >/dev/null 2>&1) || continue
      (cd "$downloads" && dpkg-source --no-check -x "$dsc" "$into" >/dev/null) || { rm -rf "$into"; continue; }
    fi
    echo "$version"
    return 0
  done
  echo "The archive has no source of $package $upstream (tried: $(echo $candidates))." >&2
  return 1
}

# The folder library $1 of source version $2 is (or will be) installed in.
library_prefix() {
  local name=$1 version=$2
  local digest
  digest=$( { cat "$WINDOWS_TOOLS_DIR/libraries/$name.sh" "$WINDOWS_TOOLS_DIR/toolchain.cmake"
              x86_64-w64-mingw32-g++-posix --version | head -1; } | sha256sum | cut -c1-12)
  echo "$WINDOWS_CACHE/$name-${version#*:}-$digest"
}

# Builds the library recipe $1 (tools/windows/libraries/$1.sh) unless its folder is complete.
# A recipe sets LINUX_PACKAGE (whose source version is built) and SOURCE_PACKAGE, and defines
# build_library SRC BUILD PREFIX; a recipe without SOURCE_PACKAGE builds from SOURCE_FOLDER.
build_windows_library() {
  local name=$1
  local LINUX_PACKAGE SOURCE_PACKAGE="" SOURCE_FOLDER=""
  # shellcheck source=/dev/null
  source "$WINDOWS_TOOLS_DIR/libraries/$name.sh"
  local version prefix
  version=$(linux_source_version "$LINUX_PACKAGE")
  prefix=$(library_prefix "$name" "$version")
  if [ ! -f "$prefix/.complete" ]; then
    # A version the archive no longer serves is replaced by the one it has; look for that too.
    local existing
    existing=$(ls -d "$WINDOWS_CACHE/$name"-*-"${prefix##*-}" 2>/dev/null | head -1 || true)
    if [ -n "$existing" ] && [ -f "$existing/.complete" ]; then prefix=$existing; fi
  fi
  if [ -f "$prefix/.complete" ]; then
    echo "  $name: cached in $prefix"
  else
    local work="$WINDOWS_CACHE/work/$name"
    rm -rf "$work" && mkdir -p "$work"
    local src="$work/src"
    if [ -n "$SOURCE_PACKAGE" ]; then
      version=$(unpack_debian_source "$SOURCE_PACKAGE" "$src" "$version")
      prefix=$(library_prefix "$name" "$version")
    else
      cp -r "$SOURCE_FOLDER" "$src"
    fi
    echo "  $name $version: building (log in $work/build.log)"
    local started=$SECONDS
    rm -rf "$prefix"
    if ! (build_library "$src" "$work/build" "$prefix") >"$work/build.log" 2>&1; then
      tail -40 "$work/build.log"
      echo "Building $name for Windows failed; the whole log is $work/build.log" >&2
      return 1
    fi
    echo "$version" > "$prefix/.complete"
    echo "  $name: built in $((SECONDS - started)) s"
    rm -rf "$work"
  fi
  WINDOWS_PREFIXES="${WINDOWS_PREFIXES:+$WINDOWS_PREFIXES;}$prefix"
}

# Whether every library is already in the cache (nothing would be built).
windows_libraries_cached() {
  local name
  for name in "${WINDOWS_LIBRARIES[@]}"; do
    local LINUX_PACKAGE SOURCE_PACKAGE="" SOURCE_FOLDER=""
    # shellcheck source=/dev/null
    source "$WINDOWS_TOOLS_DIR/libraries/$name.sh"
    local prefix
    prefix=$(library_prefix "$name" "$(linux_source_version "$LINUX_PACKAGE" 2>/dev/null || echo none)")
    ls "$WINDOWS_CACHE/$name"-*-"${prefix##*-}"/.complete >/dev/null 2>&1 || return 1
  done
}

build_windows_libraries() {
  WINDOWS_PREFIXES=""
  local name
  for name in "${WINDOWS_LIBRARIES[@]}"; do
    build_windows_library "$name" || return 1
  done
}

# CMake's configure step for the recipes: the tool chain, Release, installed into $1.
windows_cmake() {
  local src=$1 build=$2 prefix=$3
  shift 3
  cmake -G Ninja -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLS_DIR/toolchain.cmake" \
    -DROSTERPAD_WINDOWS_PREFIXES="$WINDOWS_PREFIXES" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
}
