#!/usr/bin/env bash
# Rosterpad set-up and build.
#   ./rosterpad.sh [FILE.LRM]        install what is missing, build Release into build/, start the editor
#   ./rosterpad.sh test              the same set-up, then every test (CTest) in the Release build,
#                                    then the fuzz targets on their corpora and the tests in a
#                                    sanitized build, then the Windows check when its libraries
#                                    are built (ROSTERPAD_FUZZ_SECONDS=N also fuzzes N s per target)
#   ./rosterpad.sh test quick        the build's set-up only (no test packages), then the Release
#                                    build's tests not labelled slow
#   ./rosterpad.sh install [PREFIX]  the same set-up, then install the program under PREFIX
#                                    (default ~/.local) with launchers, desktop entry and file type
#   ./rosterpad.sh package           the same set-up, then build/rosterpad_<version>_amd64.deb
#   ./rosterpad.sh windows           the same set-up, then the Windows program cross-built with
#                                    MinGW-w64 into build-windows/ (zip and installer), checked
#                                    under Wine (tools/windows/build.sh)
set -euo pipefail
start_dir=$PWD
cd "$(dirname "$(readlink -f "$0")")"

PACKAGES=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libharfbuzz-dev libfontconfig-dev libdeflate-dev libpng-dev
  qt6-translations-l10n qt6-svg-dev libqt6svg6
  libgtest-dev libbenchmark-dev
  fonts-arphic-uming fonts-dejavu-core
  libxlsxwriter-dev unzip
  poppler-utils xvfb xauth
  clang libclang-rt-14-dev lld
  desktop-file-utils shared-mime-info
  ccache
)
# Only `./rosterpad.sh test` installs these: fonts the PDF checks render with, and qpdf;
# LibreOffice, which reads the RTF and spreadsheet exports back; GNU time for the memory benchmark;
# lintian for the package check; the CUPS print server and its PDF printer (cups-pdf), which the
# printing test starts privately, and Qt's CUPS print plugin (in libqt6printsupport6); Ghostscript, a
# second PDF renderer that the batch's PDFs are checked with; xdotool, which types into the editor
# on a virtual X screen before the crash test kills it.
TEST_PACKAGES=(fonts-noto-cjk fonts-urw-base35 qpdf libreoffice-writer-nogui libreoffice-calc-nogui time lintian
               cups printer-driver-cups-pdf libqt6printsupport6 ghostscript xdotool)
# `./rosterpad.sh package` and the package check make the Debian package with these.
PACKAGE_TOOLS=(dpkg-dev file)
# `./rosterpad.sh windows` (and the test run, when the Windows libraries are built) needs these:
# the MinGW-w64 cross compiler, Debian's source packages of the libraries (dpkg-dev), Ninja, Wine,
# NSIS for the installer, and what the checks under Wine use (a virtual X screen, xdotool, xwd,
# ImageMagick, poppler-utils).
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix mingw-w64-tools ninja-build wine64 nsis libz-mingw-w64-dev
                  dpkg-dev xdotool x11-apps imagemagick poppler-utils locales)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures a build folder of the presets. Both builds compile through ccache when it is there
# (one of the packages above): a second clone or a rebuilt build folder on the same machine compiles
# only what changed. CMake takes the launcher at a build folder's first configure; ccache takes
# paths under the clone as relative ones, so that another clone's objects are found too.
# The tests compile with precompiled headers, which ccache takes only with these sloppinesses.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
configure_preset() {
  # Both builds use Ninja: a build folder that an earlier checkout made with Make is configured afresh.
  local folder=build
  [ "$1" = asan-fuzz ] && folder=build-asan
  if grep -qs '^CMAKE_GENERATOR:INTERNAL=Unix Makefiles' "$folder/CMakeCache.txt"; then
    rm -rf "$folder/CMakeCache.txt" "$folder/CMakeFiles"
  fi
  if command -v ccache >/dev/null; then
    CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}" \
    CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-ccache}" \
      cmake --preset "$1" >/dev/null
  else
    cmake --preset "$1" >/dev/null
  fi
}

# The Release build, build/ (CMakePresets.json names both builds).
build() {
  configure_preset release
  cmake --build --preset release -j"$(nproc)"
}

# The sanitized build (clang, AddressSanitizer + UndefinedBehaviorSanitizer) with the libFuzzer
# targets: each target replays its corpus (and, with ROSTERPAD_FUZZ_SECONDS=N, explores for N
# seconds), then the tests run once more under the sanitizers (those labelled release-only, which
# drive other programs, are left to the Release stage). Any crash, leak or undefined behaviour
# fails the run.
sanitized_checks() {
  # clang is installed with the other packages: without it, or without a fuzz target for each
  # fuzz_*.cpp, the run fails rather than passing with less checked.
  if ! command -v clang++ >/dev/null; then
    echo "clang++ not found: the sanitized build and the fuzz runs cannot be made" >&2
    return 1
  fi
  configure_preset asan-fuzz
  cmake --build --preset asan-fuzz -j"$(nproc)"
  # The fuzz targets run outside CTest: the same options as the asan-fuzz test preset.
  # intercept_tls_get_addr=0: clang 14's leak checker misreads the dynamic TLS blocks of this
  # glibc ("DTLS ... at 0x3de5-0x800004ee7", then "Tracer caught signal 11" at exit) and aborts a
  # test that passed; without the interception it scans static TLS and the heap as before, and
  # still reports leaks.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
  export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  local run=(-runs=0) doing="replaying its corpus"
  if [ -n "${ROSTERPAD_FUZZ_SECONDS:-}" ]; then
    run=(-max_total_time="$ROSTERPAD_FUZZ_SECONDS")
    doing="fuzzing for ${ROSTERPAD_FUZZ_SECONDS}s"
  fi
  local source
  for source in tests/fuzz/fuzz_*.cpp; do
    local name corpus work target
    name=$(basename "$source" .cpp)
    target="build-asan/fuzz/$name"
    if [ ! -x "$target" ]; then
      echo "fuzz target $target was not built" >&2
      return 1
    fi
    corpus="tests/fuzz/corpus/${name#fuzz_}"
    work=$(mktemp -d)
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
    # Seeds the project keeps elsewhere: the shipped templates, the sample forms.
    case "${name#fuzz_}" in
      template_reader) cp templates/*.fr3 "$work"/ ;;
      lrm_reader|gbk) cp tests/fixtures/*.LRM "$work"/ ;;
      record_json) cp tests/fixtures/*.json "$work"/ ;;
      photo_header) cp tests/fixtures/*.jpg tests/fixtures/*.pic "$work"/ ;;
    esac
    local dict=()
    [ -f "tests/fuzz/${name#fuzz_}.dict" ] && dict=("-dict=tests/fuzz/${name#fuzz_}.dict")
    echo "$name: $doing"
    if ! "$target" "${run[@]}" -print_final_stats=1 -artifact_prefix="build-asan/${name}-" \
         "${dict[@]}" "$work" >"build-asan/${name}.log" 2>&1; then
      tail -60 "build-asan/${name}.log"
      rm -rf "$work"
      return 1
    fi
    grep -E "stat::number_of_executed_units" "build-asan/${name}.log" || true
    rm -rf "$work"
  done
  echo "tests under AddressSanitizer and UndefinedBehaviorSanitizer:"
  ctest --preset asan-fuzz -j"$(nproc)"
}

# The quick loop installs only what the build needs: its tests skip, saying why, where a test
# package is missing, and the tests that drive those programs are labelled slow and left out.
if [ "${1:-}" = test ] && [ "${2:-}" != quick ]; then
  PACKAGES+=("${TEST_PACKAGES[@]}" "${PACKAGE_TOOLS[@]}")
fi
# The Windows build reads Debian's source packages: a deb-src entry for each of the machine's own
# Debian entries, in a file of our own.
add_source_entries() {
  local ours=/etc/apt/sources.list.d/rosterpad-deb-src.sources
  [ -f "$ours" ] && return 0
  [ "$(id -u)" -eq 0 ] || { echo "Run as root once, to add Debian's source entries to $ours" >&2; exit 1; }
  {
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources
    fi
    if [ -f /etc/apt/sources.list ]; then
      sed -n 's/^deb \(.*\)/\1/p' /etc/apt/sources.list | while read -r uri suite components; do
        printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n' "$uri" "$suite" "$components"
      done
    fi
  } >"$ours"
  apt-get update -q
}

# The checks under Wine also run the command line as on a Chinese Windows (code page 936), which
# Wine takes from the locale zh_CN.UTF-8: made once when the machine lacks it.
chinese_locale_ready() {
  locale -a 2>/dev/null | grep -qix 'zh_CN.utf8' && return 0
  [ "$(id -u)" -eq 0 ] || { echo "No zh_CN.UTF-8 locale (run as root once to make it)"; return 0; }
  localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
}

[ "${1:-}" = package ] && PACKAGES+=("${PACKAGE_TOOLS[@]}")
[ "${1:-}" = windows ] && PACKAGES+=("${WINDOWS_PACKAGES[@]}")
install_missing
[ "${1:-}" = windows ] && add_source_entries
build

case "${1:-}" in
  install)
    tools/install.sh build "${2:-$HOME/.local}"
    ;;
  package)
    (cd build && cpack -G DEB)
    echo "Built: $(ls build/rosterpad_*_amd64.deb)"
    ;;
  windows)
    chinese_locale_ready
    tools/windows/build.sh build
    ;;
  test)
    if [ "${2:-}" = quick ]; then
      ctest --preset quick -j"$(nproc)"
      exit 0
    fi
    ctest --preset release -j"$(nproc)"
    sanitized_checks
    # The Windows build and its checks under Wine, where the libraries are already built (their
    # first build takes long; `./rosterpad.sh windows` makes them).
    if (source tools/windows/libraries.sh && windows_libraries_cached); then
      PACKAGES=("${WINDOWS_PACKAGES[@]}")
      install_missing
      chinese_locale_ready
      tools/windows/build.sh build
    else
      echo "Windows check skipped: libraries not built"
    fi
    ;;
  *)
    # The editor starts in its program folder (it finds Splash.png there); a form named on the
    # command line is made absolute first.
    args=()
    for a in "$@"; do
      case "$a" in
        /*|-*) args+=("$a") ;;
        *) args+=("$start_dir/$a") ;;
      esac
    done
    cd build
    exec ./rosterpad "${args[@]}"
    ;;
esac
