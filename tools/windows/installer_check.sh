#!/usr/bin/env bash
# The installer under Wine: tools/windows/installer_check.sh OUT
# Installs silently, checks the program folder, Start-menu entry, file type and uninstall entry,
# renders the full sample with the installed rosterpad-cli.exe from another folder, uninstalls
# silently and checks that nothing the installer made is left. Needs wine_env.sh's prefix.
set -euo pipefail
out=$(cd "$1" && pwd)
source "$(dirname "$(readlink -f "$0")")/wine_env.sh"
fixtures="$(dirname "$(readlink -f "$0")")/../../tests/fixtures"
setup=$(ls "$out"/rosterpad-*-setup.exe)
installed="$WINEPREFIX/drive_c/Program Files/Rosterpad"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/干部任免审批表编辑器.lnk"

fail() { echo "    FAILED: $*" >&2; exit 1; }
registry() { wine64 reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p'; }

rm -rf "$installed"
wine64 "$setup" /S
wineserver -w
[ -f "$installed/rosterpad.exe" ] && [ -f "$installed/rosterpad-cli.exe" ] && [ -f "$installed/uninstall.exe" ] ||
  fail "the program folder $installed is not complete"
[ -f "$menu" ] || fail "no Start-menu entry"
[ "$(registry 'HKLM\Software\Classes\.LRM')" = Rosterpad.LRM ] || fail ".LRM is not registered"
command=$(registry 'HKLM\Software\Classes\Rosterpad.LRM\shell\open\command')
[ "$command" = '"C:\Program Files\Rosterpad\rosterpad.exe" "%1"' ] || fail "open command is '$command'"
echo "    installed silently into C:\\Program Files\\Rosterpad: Start-menu entry, .LRM opens with $command"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$fixtures/full_sample.LRM" "$fixtures/full_sample.pic" "$work/"
(cd "$work" && wine64 'C:\Program Files\Rosterpad\rosterpad-cli.exe' render full_sample.LRM --view both -o full.pdf \
   >/dev/null 2>"$work/render.err") ||
  fail "the installed rosterpad-cli.exe could not render the full sample: $(cat "$work/render.err")"
pages=$(pdfinfo "$work/full.pdf" | sed -n 's/^Pages: *//p')
[ "$pages" = 2 ] || fail "the installed tool's PDF has $pages pages"
pdftotext "$work/full.pdf" - | grep -q 干部任免审批表 || fail "the installed tool's PDF lacks the form's title"
echo "    the installed rosterpad-cli.exe rendered the full sample from $(windows_path "$work"): $pages pages"

wine64 "$installed/uninstall.exe" /S
wineserver -w
for _ in $(seq 30); do [ -e "$installed" ] || break; sleep 1; wineserver -w; done
[ ! -e "$installed" ] || fail "the uninstaller left $(find "$installed" | head -5)"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu entry"
[ -z "$(registry 'HKLM\Software\Classes\.LRM')" ] || fail "the uninstaller left the .LRM file type"
wine64 reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Rosterpad' >/dev/null 2>&1 &&
  fail "the uninstaller left its entry in the list of programs"
echo "    uninstalled silently: no program folder, Start-menu entry, file type or uninstall entry left"
