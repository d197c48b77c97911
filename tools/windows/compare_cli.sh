#!/usr/bin/env bash
# rosterpad-cli.exe (under Wine) against the Linux rosterpad-cli on the sample forms:
#   tools/windows/compare_cli.sh WINDOWS_EXE LINUX_EXE
# dump, import (the .LRM bytes), fill (every view) and roster must give the same bytes; render the
# same page count and the same text (pdftotext), and PNG pages of the same size. The forms lie in
# a folder with a Chinese name and one of them has spaces in its file name. Needs wine_env.sh's
# prefix (WINEPREFIX) and poppler-utils.
set -euo pipefail
windows_exe=$1
linux_exe=$2
source "$(dirname "$(readlink -f "$0")")/wine_env.sh"
fixtures="$(dirname "$(readlink -f "$0")")/../../tests/fixtures"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
forms="$work/任免 表格"
mkdir -p "$forms/第二批" "$work/linux" "$work/windows"
cp "$fixtures/full_sample.LRM" "$forms/张 三.LRM"
cp "$fixtures/full_sample.pic" "$forms/张 三.pic"
cp "$fixtures/render_sample.LRM" "$forms/第二批/render_sample.LRM"
cp "$fixtures/render_sample.pic" "$forms/第二批/render_sample.pic"

failures=0
differs() {
  echo "    DIFFERS: $*"
  failures=$((failures + 1))
}

# Runs one command on both builds in folder $forms (relative names, as a clerk types them), each
# writing into its own output folder; $1 names the case, the rest are the arguments, with @OUT@
# standing for the output folder.
run_both() {
  local label=$1
  shift
  local side exe status
  for side in linux windows; do
    local args=("${@//@OUT@/../$side}")
    if [ $side = linux ]; then
      (cd "$forms" && "$linux_exe" "${args[@]}" >"$work/$side/$label.out" 2>"$work/$side/$label.err") && status=0 || status=$?
    else
      (cd "$forms" && wine64 "$windows_exe" "${args[@]}" >"$work/$side/$label.out" 2>"$work/$side/$label.err") && status=0 || status=$?
    fi
    echo "$status" >"$work/$side/$label.status"
  done
  cmp -s "$work/linux/$label.status" "$work/windows/$label.status" ||
    differs "$label: exit status $(cat "$work/linux/$label.status") on Linux, $(cat "$work/windows/$label.status") on Windows: $(head -c 300 "$work/windows/$label.err")"
}

same_bytes() {
  local label=$1 file=$2
  if cmp -s "$work/linux/$file" "$work/windows/$file"; then
    echo "    $label: same bytes"
  else
    differs "$label ($file)"
    diff <(head -c 2000 "$work/linux/$file") <(head -c 2000 "$work/windows/$file") | head -10 || true
  fi
}

for form in "张 三.LRM" "第二批/render_sample.LRM"; do
  key=$(basename "$form" .LRM | tr ' ' _)
  run_both "dump-$key" dump "$form"
  same_bytes "dump $form" "dump-$key.out"
  cp "$work/linux/dump-$key.out" "$work/$key.json"
  run_both "import-$key" import "../$key.json" -o "@OUT@/import-$key.LRM"
  same_bytes "import $form" "import-$key.LRM"
  for view in front back register; do
    run_both "fill-$key-$view" fill "$form" --view $view --today 2026-12-14
    same_bytes "fill $form --view $view" "fill-$key-$view.out"
  done
  for paper in A4 B5; do
    run_both "render-$key-$paper" render "$form" --view both --paper $paper --today 2026-12-14 -o "@OUT@/render-$key-$paper.pdf"
    for side in linux windows; do
      pdfinfo "$work/$side/render-$key-$paper.pdf" | sed -n 's/^Pages: *//p' >"$work/$side/render-$key-$paper.pages"
      pdftotext -layout "$work/$side/render-$key-$paper.pdf" "$work/$side/render-$key-$paper.txt"
    done
    same_bytes "render $form $paper: page count $(cat "$work/linux/render-$key-$paper.pages")" "render-$key-$paper.pages"
    same_bytes "render $form $paper: text" "render-$key-$paper.txt"
  done
  run_both "png-$key" render "$form" --view front --today 2026-12-14 -o "@OUT@/png-$key.png"
  for side in linux windows; do identify -format '%wx%h\n' "$work/$side/png-$key.png" >"$work/$side/png-$key.size"; done
  same_bytes "render $form to PNG: size $(cat "$work/linux/png-$key.size")" "png-$key.size"
  pixels=$(compare -metric AE "$work/linux/png-$key.png" "$work/windows/png-$key.png" null: 2>&1 || true)
  echo "    render $form to PNG: $pixels pixels differ (both drawn offscreen; they may differ where the installed fonts differ)"
done

# The roster as a workbook: the same sheet and texts (the file's own dates differ).
run_both roster-xlsx roster . -o @OUT@/roster.xlsx --today 2026-12-14
for side in linux windows; do
  unzip -p "$work/$side/roster.xlsx" xl/worksheets/sheet1.xml xl/sharedStrings.xml >"$work/$side/roster-xlsx.xml" 2>/dev/null || true
done
[ -s "$work/linux/roster-xlsx.xml" ] || differs "the Linux roster workbook has no sheet"
same_bytes "roster as .xlsx: sheet and texts" roster-xlsx.xml

# The roster of the folder, from outside it by its absolute Windows name too.
run_both roster roster . -o @OUT@/roster.csv --today 2026-12-14
same_bytes "roster" roster.csv
(cd "$work" && wine64 "$windows_exe" roster "$(windows_path "$forms")" -o "$(windows_path "$work/windows/roster-abs.csv")" \
   --today 2026-12-14 >/dev/null 2>"$work/windows/roster-abs.err") || differs "roster by absolute name: $(cat "$work/windows/roster-abs.err")"
cmp -s "$work/linux/roster.csv" "$work/windows/roster-abs.csv" && echo "    roster of $(windows_path "$forms"): same bytes" ||
  differs "roster of the folder by its absolute Windows name"

if [ $failures -ne 0 ]; then
  echo "  $failures differences between the Windows and the Linux build" >&2
  exit 1
fi
