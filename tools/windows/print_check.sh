#!/usr/bin/env bash
# Printing under Wine: tools/windows/print_check.sh OUT LINUX_BUILD
# A private print server (cupsd with a cups-pdf queue, the Linux build's print_server_host) that
# Wine's print system reaches through CUPS; the Windows program prints the full sample's both sides
# on that queue through Qt's Windows print support, without a dialog (rosterpad-print-form.exe, put
# into the program folder for the check and taken out after). The job must end as a PDF of 2 pages.
# Without cupsd or cups-pdf here (the test set-up installs them) the check says it was skipped.
set -euo pipefail
out=$(cd "$1" && pwd)
linux_build=$(cd "$2" && pwd)
source "$(dirname "$(readlink -f "$0")")/wine_env.sh"
fixtures="$(dirname "$(readlink -f "$0")")/../../tests/fixtures"
wine_prefix_ready "$out/wineprefix"
fail() { echo "    FAILED: $*" >&2; exit 1; }

cmake --build "$linux_build" --target print_server_host >/dev/null
work=$(mktemp -d)
program="$out/Rosterpad"
trap 'rm -f "$program/rosterpad-print-form.exe"; rm -rf "$work"' EXIT
cp "$out/build/rosterpad-print-form.exe" "$program/"
cp "$fixtures/full_sample.LRM" "$fixtures/full_sample.pic" "$work/"

wineserver -k 2>/dev/null || true  # Wine reads the printers from CUPS when its server starts
coproc HOST { "$linux_build/tests/print_server_host" rosterpad_wine 2>&1; }
read -r -u "${HOST[0]}" first || true
if [[ "$first" != socket* ]]; then
  echo "    skipped: $first"
  exit 0
fi
read -r -u "${HOST[0]}" _queue
printed=$(cd "$work" && CUPS_SERVER=${first#socket } timeout 300 wine64 "$(windows_path "$program/rosterpad-print-form.exe")" \
            "$(windows_path "$work/full_sample.LRM")" rosterpad_wine 2>&1) || fail "rosterpad-print-form.exe: $printed"
echo done >&"${HOST[1]}"
exec {HOST[1]}>&-
jobs=$(timeout 330 cat <&"${HOST[0]}") || fail "the print server did not report: $jobs"
wineserver -k 2>/dev/null || true
# "job <id> <pages> <name>"
read -r word id pages name <<<"$jobs"
[ "$word" = job ] && [ "$(wc -l <<<"$jobs")" -eq 1 ] || fail "expected one job, the server has: $jobs"
[ "$pages" = 2 ] || fail "job $id arrived with $pages pages, not the 2 sides: $jobs"
echo "    the full sample printed through Windows printing to a CUPS queue: job $id, $pages pages (name as CUPS got it: $name)"
