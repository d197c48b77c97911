# Sourced by tools/windows/build.sh: the Windows program folder, its zip and its installer.
# Needs WINDOWS_PREFIXES (libraries.sh) and the project version in CMakeLists.txt.

windows_version() {
  sed -n 's/^project(Rosterpad VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt
}

# The folder that holds DLL $1 among the cross-built libraries and the MinGW run time; empty for a
# DLL of Windows itself.
find_windows_dll() {
  local dll=$1 dir
  local dirs=(/usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
  local prefix
  IFS=';' read -r -a prefixes <<<"$WINDOWS_PREFIXES"
  for prefix in "${prefixes[@]}"; do dirs+=("$prefix/bin" "$prefix/lib"); done
  for dir in "${dirs[@]}"; do
    if [ -f "$dir/$dll" ]; then echo "$dir/$dll"; return; fi
  done
}

# Copies into folder $1 every DLL that the executables and plugins under $1 load, and the DLLs
# those load, that are not part of Windows.
copy_needed_dlls() {
  local folder=$1 changed=1
  while [ $changed -eq 1 ]; do
    changed=0
    local binary dll
    while IFS= read -r dll; do
      [ -f "$folder/$dll" ] && continue
      local found
      found=$(find_windows_dll "$dll")
      [ -z "$found" ] && continue
      cp "$found" "$folder/"
      changed=1
    done < <(find "$folder" -name '*.exe' -o -name '*.dll' | while IFS= read -r binary; do
               x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p'
             done | sort -u)
  done
}

# Lays out the program folder $2/Rosterpad from the build $1: the program's own files by the build's
# install rules (tools/windows/CMakeLists.txt), then the DLLs and Qt plugins they need and Qt's
# Chinese translation.
make_program_folder() {
  local build=$1 folder=$2/Rosterpad
  local qt
  qt=$(tr ';' '\n' <<<"$WINDOWS_PREFIXES" | grep '/qtbase-')
  rm -rf "$folder"
  cmake --install "$build" --prefix "$folder" >/dev/null
  x86_64-w64-mingw32-strip "$folder"/*.exe
  mkdir -p "$folder/plugins/platforms" "$folder/plugins/imageformats" "$folder/plugins/styles" "$folder/translations"
  # The editor draws on the Windows platform, the command line offscreen.
  cp "$qt/plugins/platforms/qwindows.dll" "$qt/plugins/platforms/qoffscreen.dll" "$folder/plugins/platforms/"
  cp "$qt/plugins/imageformats/qjpeg.dll" "$folder/plugins/imageformats/"
  cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/plugins/styles/"
  cp /usr/share/qt6/translations/qtbase_zh_CN.qm /usr/share/qt6/translations/qt_zh_CN.qm "$folder/translations/"
  printf '[Paths]\nPlugins = plugins\nTranslations = translations\n' >"$folder/qt.conf"
  copy_needed_dlls "$folder"
  x86_64-w64-mingw32-strip --strip-unneeded "$folder"/*.dll "$folder"/plugins/*/*.dll
}

make_zip() {
  local out=$1 version
  version=$(windows_version)
  local name="rosterpad-$version-windows-x64"
  rm -rf "$out/$name" "$out/$name.zip"
  cp -r "$out/Rosterpad" "$out/$name"
  (cd "$out" && cmake -E tar cf "$name.zip" --format=zip "$name")
  rm -rf "${out:?}/$name"
  echo "  $out/$name.zip ($(du -k "$out/$name.zip" | cut -f1) KB)"
}

make_installer() {
  local out=$1 version
  version=$(windows_version)
  makensis -V2 -DVERSION="$version" -DPROGRAM_FOLDER="$out/Rosterpad" -DICON="$PWD/resources/icons/rosterpad.ico" \
    -DOUTFILE="$out/rosterpad-$version-setup.exe" tools/windows/installer.nsi
  echo "  $out/rosterpad-$version-setup.exe ($(du -k "$out/rosterpad-$version-setup.exe" | cut -f1) KB)"
}
