#!/usr/bin/env bash
# The Windows program checked under Wine: tools/windows/wine_checks.sh OUT LINUX_BUILD
#   1. the tests built for Windows (GoogleTest) run in a private Wine prefix (OUT/wineprefix), with
#      the reasons of those skipped; the command line's run the program folder's rosterpad-cli.exe;
#   2. rosterpad-cli.exe against the Linux rosterpad-cli on the sample forms (compare_cli.sh);
#   3. printing through Windows printing reaches a CUPS queue (print_check.sh);
#   4. the installer installs silently, the installed tool renders a form from another folder,
#      the uninstaller removes everything it made;
#   5. the editor starts on a virtual X screen with the full sample (screenshots in OUT/screenshots).
# Any failure ends the run with exit status 1.
set -euo pipefail
out=$(cd "$1" && pwd)
linux_build=$(cd "$2" && pwd)
source "$(dirname "$(readlink -f "$0")")/wine_env.sh"
wine_prefix_ready "$out/wineprefix"

program="$out/Rosterpad"
export WINEPATH
WINEPATH=$(windows_path "$program")

echo "  tests built for Windows:"
# The command-line tests run the program folder's rosterpad-cli.exe, as a clerk has it (the build
# tree's has no Qt plugins beside it).
export ROSTERPAD_CLI
ROSTERPAD_CLI=$(windows_path "$program/rosterpad-cli.exe")
failed=0
for test in "$out"/build/tests/*_test.exe; do
  name=$(basename "$test" .exe)
  if (cd "$out/build" && QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$program/plugins" \
        timeout 600 wine64 "$test" --gtest_brief=1 >"$out/build/tests/$name.log" 2>&1); then
    echo "    $name: $(sed -n 's/^\[  PASSED  \] //p; s/^\[  SKIPPED \] \([0-9]* tests*\).*/\1 skipped/p' "$out/build/tests/$name.log" | paste -sd ' ')"
    # Each reason for a skip once, with how many times it was given.
    awk '{ sub(/\r$/, "") } skip { print; skip = 0 } /: Skipped$/ { skip = 1 }' "$out/build/tests/$name.log" | sort | uniq -c |
      sed 's/^ *\([0-9]*\) \(.*\)/      \1 × \2/'
  else
    echo "    $name: FAILED"
    tail -30 "$out/build/tests/$name.log"
    failed=1
  fi
done
[ $failed -eq 0 ] || exit 1

echo "  GBK on both builds, every code:"
cmake --build "$linux_build" --target gbk_table >/dev/null
tests/core/io/gbk_table_compare.sh "$linux_build/tests/gbk_table" "$out/build/tests/gbk_table.exe" | sed 's/^/    /'

echo "  rosterpad-cli.exe against the Linux build:"
"$(dirname "$0")/compare_cli.sh" "$program/rosterpad-cli.exe" "$linux_build/rosterpad-cli"
echo "  the same on a Chinese Windows (code page 936, Wine's locale zh_CN.UTF-8):"
if locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  wineserver -k 2>/dev/null || true  # the locale is read when the Wine server starts
  acp=$(LANG=zh_CN.UTF-8 wine64 reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP 2>/dev/null |
        tr -d '\r' | sed -n 's/.*ACP *REG_SZ *//p')
  [ "$acp" = 936 ] || { echo "    FAILED: Wine's ANSI code page under zh_CN.UTF-8 is '$acp', not 936" >&2; exit 1; }
  log="$out/compare-zh_CN.log"
  if ! LANG=zh_CN.UTF-8 "$(dirname "$0")/compare_cli.sh" "$program/rosterpad-cli.exe" "$linux_build/rosterpad-cli" \
       >"$log" 2>&1; then
    grep -v ': same bytes$' "$log"
    exit 1
  fi
  wineserver -k 2>/dev/null || true
  grep -v ': same bytes$' "$log" || true
  echo "    $(grep -c ': same bytes$' "$log") comparisons gave the same bytes as on Linux"
else
  echo "    skipped: the machine has no zh_CN.UTF-8 locale (./rosterpad.sh windows makes it)"
fi

echo "  printing:"
"$(dirname "$0")/print_check.sh" "$out" "$linux_build"

echo "  installer:"
"$(dirname "$0")/installer_check.sh" "$out"

echo "  the editor on a virtual screen:"
"$(dirname "$0")/editor_check.sh" "$out"
