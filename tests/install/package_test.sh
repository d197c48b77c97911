#!/usr/bin/env bash
# Builds the Debian package from the Release build, unpacks it into a scratch root, checks what it
# lays out and declares, and renders the full sample with the unpacked rosterpad-cli from another
# folder. Exit status 77 (skipped) when the packaging tools are not installed.
# usage: package_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
# Readers below read their whole input: with pipefail, one that stops early would fail the writer.
source_dir=$1 build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
version=$(sed -n 's/^project(Rosterpad VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
deb="$work/out/rosterpad_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$work/out")"
root="$work/root"
dpkg -x "$deb" "$root"

lib=usr/lib/rosterpad share=usr/share icons=usr/share/icons/hicolor
for f in "$lib/rosterpad" "$lib/rosterpad-cli" "$lib/Data/RMSPBA_A4.fr3" "$lib/Data/RMSPBB.fr3" \
         "$lib/Data/RMSPBD.fr3" "$lib/Zolv.ini" "$lib/DevLocal.ini" "$lib/NonPhoto.Jpg" "$lib/Splash.png" \
         usr/bin/rosterpad usr/bin/rosterpad-cli "$share/applications/rosterpad.desktop" \
         "$share/mime/packages/rosterpad.xml" "$icons/48x48/apps/rosterpad.png" \
         "$icons/256x256/apps/rosterpad.png" "$icons/scalable/apps/rosterpad.svg" \
         "$icons/48x48/mimetypes/application-x-rosterpad-lrm.png" \
         "$icons/scalable/mimetypes/application-x-rosterpad-lrm.svg" \
         "$share/doc/rosterpad/guide.zh-CN.md" "$share/doc/rosterpad/screenshots/edit-front.png" \
         "$share/doc/rosterpad/copyright" "$share/doc/rosterpad/changelog.gz"; do
  [ -e "$root/$f" ] || fail "missing /$f"
done
[ "$(ls "$root/$lib/Data"/*.fr3 | wc -l)" -eq "$(ls "$source_dir"/templates/*.fr3 | wc -l)" ] || fail "templates missing"
for exe in rosterpad rosterpad-cli; do [ -x "$root/$lib/$exe" ] || fail "$exe is not executable"; done
[ -x "$root/usr/bin/rosterpad" ] || fail "the rosterpad launcher is not executable"
grep -q 'cd "/usr/lib/rosterpad"' "$root/usr/bin/rosterpad" || fail "the launcher does not start in /usr/lib/rosterpad"
grep -q "Exec=/usr/bin/rosterpad %f" "$root/$share/applications/rosterpad.desktop" || fail "Exec line"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/$share/applications/rosterpad.desktop" || fail "desktop entry does not validate"
fi

# Every library the executables load comes from a package the package depends on.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in qt6-qpa-plugins "fonts-arphic-uming | fonts-noto-cjk" fonts-dejavu-core; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
for exe in rosterpad rosterpad-cli; do
  for so in $(objdump -p "$root/$lib/$exe" | awk '/NEEDED/ {print $2}'); do
    path=$(ldconfig -p | awk -v so="$so" '$1 == so && /x86-64/ && !found {print $NF; found = 1}')
    [ -n "$path" ] || fail "$so not found on this machine"
    pkg=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | sed -n '1s/:.*//p') || true
    [ -n "$pkg" ] || pkg=$(dpkg -S "$path" | sed -n '1s/:.*//p')
    [[ ", $depends," == *", $pkg "* || ", $depends," == *", $pkg,"* ]] || fail "$exe needs $so from $pkg, not in Depends: $depends"
  done
done

# The unpacked command-line tool, called through its link from another folder, finds its program
# folder (templates, settings, default photo) and renders the full sample.
[ -L "$root/usr/bin/rosterpad-cli" ] || fail "/usr/bin/rosterpad-cli is not a link"
[ "$(readlink "$root/usr/bin/rosterpad-cli")" = ../lib/rosterpad/rosterpad-cli ] || fail "link target"
mkdir "$work/forms"
cp "$source_dir/tests/fixtures/full_sample.LRM" "$source_dir/tests/fixtures/full_sample.pic" "$work/forms/"
(cd "$work/forms" && "$root/usr/bin/rosterpad-cli" render full_sample.LRM --view both -o out.pdf) ||
  fail "the unpacked rosterpad-cli could not render the full sample"
name=$(sed -n 's/.*"Name": *"\([^"]*\)".*/\1/p' "$source_dir/tests/fixtures/full_sample.json")
text=$(pdftotext "$work/forms/out.pdf" -)
[[ "$text" == *"$name"* ]] || fail "the rendered PDF lacks the name $name"

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" || fail "lintian reports errors"
else
  echo "lintian is not installed: its check was skipped"
fi
echo "package test passed: $(basename "$deb")"
