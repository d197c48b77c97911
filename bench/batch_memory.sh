#!/usr/bin/env bash
# Peak resident memory of `rosterpad-cli batch` over 100 and over 1,000 generated full forms, each
# with its photo. Target: at most 250 MB peak for 1,000 forms, and no growth with the number of
# forms (the two peaks within 20 MB of each other). Fails when the batch fails, writes fewer PDFs
# than forms, or nothing was measured (GNU time is in the test set-up: ./rosterpad.sh test).
# usage: bench/batch_memory.sh [BUILD_DIR]   (default build/)
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
build=${1:-build}
if [ ! -x /usr/bin/time ]; then
  echo "batch_memory: /usr/bin/time is missing (apt-get install time, or ./rosterpad.sh test)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
peak_kb() {  # forms
  local n=$1 in="$work/in$1" out="$work/out$1"
  mkdir -p "$in"
  for i in $(seq 1 "$n"); do
    cp tests/fixtures/render_sample.LRM "$in/form$i.LRM"
    cp tests/fixtures/render_sample.pic "$in/form$i.pic"
  done
  if ! /usr/bin/time -v "$build/rosterpad-cli" batch "$in" -o "$out" 2>"$work/time$n" >/dev/null; then
    echo "batch_memory: rosterpad-cli batch failed over $n forms:" >&2
    tail -5 "$work/time$n" >&2
    exit 1
  fi
  local written
  written=$(find "$out" -name '*.pdf' -size +0 | wc -l)
  if [ "$written" -ne "$n" ]; then
    echo "batch_memory: $written PDF files for $n forms" >&2
    exit 1
  fi
  local kb
  kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time$n")
  if ! [[ "$kb" =~ ^[0-9]+$ ]] || [ "$kb" -eq 0 ]; then
    echo "batch_memory: no peak memory measured over $n forms" >&2
    exit 1
  fi
  echo "$kb"
}
small=$(peak_kb 100)
large=$(peak_kb 1000)
echo "peak resident memory: 100 forms $((small / 1024)) MB, 1000 forms $((large / 1024)) MB (target <= 250 MB, growth <= 20 MB)"
