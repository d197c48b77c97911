#!/usr/bin/env bash
# Peak resident memory of `rosterpad-cli batch` over 100 and over 1,000 generated full forms, each
# with its photo. Target: at most 250 MB peak for 1,000 forms, and no growth with the number of
# forms (the two peaks within 20 MB of each other). Fails when the batch fails, writes fewer PDFs
# than forms, or nothing was measured (GNU time is in the test set-up: ./rosterpad.sh test).
# With --combined, the same for `batch --combined` (one PDF of all the forms, each photo's bytes
# its own): the same targets, and it fails when the file does not hold every form.
# usage: bench/batch_memory.sh [BUILD_DIR] [--combined]   (default build/)
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
build=build
combined=
for arg in "$@"; do
  if [ "$arg" = --combined ]; then combined=1; else build=$arg; fi
done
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
    # Bytes after the picture's end: each form's photo is a picture of its own to the PDF writer.
    [ -z "$combined" ] || printf 'form %d' "$i" >>"$in/form$i.pic"
  done
  local output=(-o "$out")
  [ -z "$combined" ] || output=(--combined "$work/all$n.pdf")
  if ! /usr/bin/time -v "$build/rosterpad-cli" batch "$in" "${output[@]}" 2>"$work/time$n" >"$work/said$n"; then
    echo "batch_memory: rosterpad-cli batch failed over $n forms:" >&2
    tail -5 "$work/time$n" >&2
    exit 1
  fi
  if [ -n "$combined" ]; then
    if ! grep -q ": $n forms, $((2 * n)) pages" "$work/said$n" || [ "$(tail -c 6 "$work/all$n.pdf")" != "%%EOF" ]; then
      echo "batch_memory: no whole combined file of $n forms: $(cat "$work/said$n")" >&2
      exit 1
    fi
  else
    local written
    written=$(find "$out" -name '*.pdf' -size +0 | wc -l)
    if [ "$written" -ne "$n" ]; then
      echo "batch_memory: $written PDF files for $n forms" >&2
      exit 1
    fi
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
echo "peak resident memory${combined:+ (--combined)}: 100 forms $((small / 1024)) MB, 1000 forms $((large / 1024)) MB (target <= 250 MB, growth <= 20 MB)"
