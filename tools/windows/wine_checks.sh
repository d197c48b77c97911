#!/usr/bin/env bash
# The Windows program checked under Wine: tools/windows/wine_checks.sh OUT LINUX_BUILD
#   1. the tests built for Windows (GoogleTest) run in a private Wine prefix (OUT/wineprefix), with
#      the reasons of those skipped; the command line's run the program folder's rosterpad-cli.exe;
#   2. rosterpad-cli.exe against the Linux rosterpad-cli on the sample forms (compare_cli.sh);
#   3. the installer installs silently, the installed tool renders a form from another folder,
#      the uninstaller removes everything it made;
#   4. the editor starts on a virtual X screen with the full sample (screenshots in OUT/screenshots).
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

echo "  installer:"
"$(dirname "$0")/installer_check.sh" "$out"

echo "  the editor on a virtual screen:"
"$(dirname "$0")/editor_check.sh" "$out"
