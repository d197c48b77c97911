#!/usr/bin/env bash
# Rosterpad set-up and build.
#   ./rosterpad.sh [FILE.LRM]        install what is missing, build Release into build/, start the editor
#   ./rosterpad.sh test              the same set-up, then the fuzz smoke runs and every test (CTest)
#   ./rosterpad.sh install [PREFIX]  the same set-up, then install the program under PREFIX
#                                    (default ~/.local) with launchers, desktop entry and file type
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"

PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libbenchmark-dev
  fonts-arphic-uming fonts-dejavu-core
  libxlsxwriter-dev unzip
  poppler-utils xvfb xauth
  clang libclang-rt-14-dev
  desktop-file-utils shared-mime-info
)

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

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j"$(nproc)"
}

# Short libFuzzer runs of the file readers (clang with ASan + UBSan); any finding fails the run.
fuzz_smoke() {
  command -v clang++ >/dev/null || { echo "clang++ not found: fuzz runs skipped"; return 0; }
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROSTERPAD_FUZZ=ON >/dev/null
  cmake --build build-fuzz -j"$(nproc)"
  local seconds="${ROSTERPAD_FUZZ_SECONDS:-15}"
  for target in build-fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    local name corpus work
    name=$(basename "$target")
    corpus="tests/fuzz/corpus/${name#fuzz_}"
    work=$(mktemp -d)
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
    echo "fuzzing ${name} for ${seconds}s"
    "$target" -max_total_time="$seconds" -print_final_stats=0 -artifact_prefix="build-fuzz/${name}-" \
      "$work" >"build-fuzz/${name}.log" 2>&1 || { tail -40 "build-fuzz/${name}.log"; rm -rf "$work"; return 1; }
    rm -rf "$work"
  done
}

install_missing
build

case "${1:-}" in
  install)
    tools/install.sh build "${2:-$HOME/.local}"
    ;;
  test)
    fuzz_smoke
    cd build
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
    ;;
  *)
    cd build
    exec ./rosterpad "$@"
    ;;
esac
