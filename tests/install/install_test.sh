#!/usr/bin/env bash
# Installs the built program into a temporary prefix and uses it from another folder.
# usage: install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build_dir=$2
prefix=$(mktemp -d) work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$source_dir/tools/install.sh" "$build_dir" "$prefix" >/dev/null 2>&1 || fail "install.sh failed"
for f in bin/rosterpad bin/rosterpad-cli lib/rosterpad/rosterpad lib/rosterpad/rosterpad-cli \
         lib/rosterpad/Data/RMSPBA_A4.fr3 lib/rosterpad/Zolv.ini lib/rosterpad/DevLocal.ini \
         lib/rosterpad/NonPhoto.Jpg share/applications/rosterpad.desktop share/mime/packages/rosterpad.xml \
         share/icons/hicolor/48x48/apps/rosterpad.png share/icons/hicolor/256x256/apps/rosterpad.png \
         share/icons/hicolor/scalable/apps/rosterpad.svg; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done

# The installed command-line tool finds its templates from any working folder.
cp "$source_dir/tests/fixtures/render_sample.LRM" "$work/form.LRM"
(cd "$work" && "$prefix/bin/rosterpad-cli" render form.LRM --view both -o out.pdf) >/dev/null 2>&1 ||
  fail "installed rosterpad-cli render failed"
pdftotext "$work/out.pdf" - | grep -q "陈思远" || fail "the rendered PDF lacks the name"

grep -q "Exec=$prefix/bin/rosterpad %f" "$prefix/share/applications/rosterpad.desktop" || fail "Exec line"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/rosterpad.desktop" || fail "desktop entry does not validate"
fi
if command -v update-mime-database >/dev/null; then
  grep -qi 'application/x-rosterpad-lrm:\*\.lrm' "$prefix/share/mime/globs2" || fail "file type not registered"
fi
echo "install test passed"
