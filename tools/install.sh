#!/usr/bin/env bash
# Installs a built program folder: tools/install.sh BUILD_DIR PREFIX
# PREFIX/lib/rosterpad gets the executables, Data/ and the files beside them; PREFIX/bin the
# launchers; PREFIX/share the desktop entry, the .LRM file type and the icons. The desktop's
# databases are told when their tools are present.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
[ $# -eq 2 ] || { echo "usage: tools/install.sh BUILD_DIR PREFIX" >&2; exit 1; }
build=$(cd "$1" && pwd)
mkdir -p "$2"
prefix=$(cd "$2" && pwd)
lib="$prefix/lib/rosterpad" bin="$prefix/bin" share="$prefix/share"
icons="$share/icons/hicolor"

mkdir -p "$lib/Data" "$bin" "$share/applications" "$share/mime/packages"
install -m 755 "$build/rosterpad" "$build/rosterpad-cli" "$lib/"
install -m 644 "$build"/Data/*.fr3 "$lib/Data/"
for f in Zolv.ini DevLocal.ini NonPhoto.Jpg Splash.png; do
  if [ -f "$build/$f" ]; then install -m 644 "$build/$f" "$lib/"; fi
done

# The editor looks for Splash.png in its working folder, so its launcher starts it in the program
# folder after making the file names it was given absolute.
sed "s|@LIBDIR@|$lib|g" resources/rosterpad-launcher.in >"$bin/rosterpad"
cat >"$bin/rosterpad-cli" <<LAUNCHER
#!/usr/bin/env bash
exec "$lib/rosterpad-cli" "\$@"
LAUNCHER
chmod 755 "$bin/rosterpad" "$bin/rosterpad-cli"

sed "s|@BINDIR@|$bin|" resources/rosterpad.desktop.in >"$share/applications/rosterpad.desktop"
install -m 644 resources/rosterpad-mime.xml "$share/mime/packages/rosterpad.xml"
for kind in apps mimetypes; do
  name=rosterpad
  [ "$kind" = mimetypes ] && name=application-x-rosterpad-lrm
  install -D -m 644 resources/icons/rosterpad.svg "$icons/scalable/$kind/$name.svg"
  for size in 48 256; do
    install -D -m 644 "resources/icons/rosterpad-$size.png" "$icons/${size}x${size}/$kind/$name.png"
  done
done

if command -v update-mime-database >/dev/null; then update-mime-database "$share/mime"; fi
if command -v update-desktop-database >/dev/null; then update-desktop-database "$share/applications"; fi
if command -v gtk-update-icon-cache >/dev/null; then gtk-update-icon-cache -q -t "$icons" || true; fi
if command -v xdg-mime >/dev/null && [ "$prefix" = "$HOME/.local" ]; then
  xdg-mime default rosterpad.desktop application/x-rosterpad-lrm || true
fi
echo "Installed under $prefix: $bin/rosterpad, $bin/rosterpad-cli"
