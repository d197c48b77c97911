#!/bin/bash
# Compares the GBK conversion of two builds of gbk_table: every GBK code and every character of
# the Basic Multilingual Plane must convert alike (or be refused alike) on Linux and on Windows.
#
#   gbk_table_compare.sh LINUX_EXE WINDOWS_EXE
#
# WINDOWS_EXE runs under Wine ($WINE, else wine64 on the PATH, else Debian's /usr/lib/wine/wine64),
# in $WINEPREFIX when that is set. Exits 0 when the outputs agree; otherwise prints the first lines
# that differ (gbk_table.cpp explains them) and exits 1.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 LINUX_EXE WINDOWS_EXE" >&2
  exit 2
fi
linux_exe=$1
windows_exe=$2

wine=${WINE:-}
if [ -z "$wine" ]; then
  if command -v wine64 > /dev/null; then
    wine=wine64
  elif [ -x /usr/lib/wine/wine64 ]; then
    wine=/usr/lib/wine/wine64
  else
    echo "$0: no wine64 to run $windows_exe (set WINE)" >&2
    exit 2
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$linux_exe" > "$work/linux.txt"
WINEDEBUG=-all "$wine" "$windows_exe" > "$work/windows-crlf.txt"
tr -d '\r' < "$work/windows-crlf.txt" > "$work/windows.txt"

lines=$(wc -l < "$work/linux.txt")
if [ "$lines" -lt 90000 ]; then
  echo "$0: $linux_exe printed only $lines lines" >&2
  exit 1
fi
if cmp -s "$work/linux.txt" "$work/windows.txt"; then
  echo "GBK tables agree: $lines lines"
  exit 0
fi
echo "GBK tables differ (< Linux, > Windows); first differences:"
diff "$work/linux.txt" "$work/windows.txt" | head -n 40 || true
echo "$(diff "$work/linux.txt" "$work/windows.txt" | grep -c '^[<>]') lines differ in all"
exit 1
