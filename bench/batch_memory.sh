#!/usr/bin/env bash
# Peak resident memory of `rosterpad-cli batch` over 100 and over 1,000 generated full forms.
# Target: at most 250 MB peak for 1,000 forms, and no growth with the number of forms (the two
# peaks within 20 MB of each other).
# usage: bench/batch_memory.sh [BUILD_DIR]   (default build/)
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
peak_kb() {  # forms
  local n=$1 in="$work/in$1"
  mkdir -p "$in"
  for i in $(seq 1 "$n"); do cp tests/fixtures/render_sample.LRM "$in/form$i.LRM"; done
  /usr/bin/time -v "$build/rosterpad-cli" batch "$in" -o "$work/out$n" 2>"$work/time$n" >/dev/null
  awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time$n"
}
small=$(peak_kb 100)
large=$(peak_kb 1000)
echo "peak resident memory: 100 forms $((small / 1024)) MB, 1000 forms $((large / 1024)) MB (target <= 250 MB, growth <= 20 MB)"
