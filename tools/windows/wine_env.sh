# Sourced by the Wine checks: runs Windows programs in a private Wine prefix with no messages from
# Wine itself, and with the fonts a clerk's Windows has for this form (a Song face for 宋体 and a
# sans face for Arial/Tahoma: AR PL UMing and DejaVu Sans, as on the Linux build).
export PATH="$PATH:/usr/lib/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# Creates (once) the prefix $1 and makes it the one used.
wine_prefix_ready() {
  export WINEPREFIX=$1
  if [ ! -f "$WINEPREFIX/.rosterpad-ready" ]; then
    rm -rf "$WINEPREFIX"
    wine64 wineboot -i >/dev/null 2>&1
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    mkdir -p "$fonts"
    cp /usr/share/fonts/truetype/arphic/uming.ttc /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
       /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$fonts/"
    wineserver -w
    touch "$WINEPREFIX/.rosterpad-ready"
  fi
}

# The Windows name of the Linux path $1 (Wine's drive Z: is the root folder).
windows_path() {
  local absolute
  absolute=$(realpath -m "$1")
  echo "Z:${absolute//\//\\}"
}
