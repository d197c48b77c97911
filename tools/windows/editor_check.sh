#!/usr/bin/env bash
# The editor under Wine on a virtual X screen: tools/windows/editor_check.sh OUT
# Starts rosterpad.exe with the full sample, waits for its main window (found by its caption),
# and takes two screenshots into OUT/screenshots: the window itself, and the whole screen in
# Wine's own desktop window, where Wine draws the caption bar (there is no window manager).
# Fails when the window does not appear or shows no form.
set -euo pipefail
out=$(cd "$1" && pwd)
here=$(dirname "$(readlink -f "$0")")
source "$here/wine_env.sh"
fixtures="$here/../../tests/fixtures"
mkdir -p "$out/screenshots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$fixtures/full_sample.LRM" "$fixtures/full_sample.pic" "$work/"

if [ -z "${ROSTERPAD_EDITOR_CHECK_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1366x768x24" env ROSTERPAD_EDITOR_CHECK_DISPLAY=1 "$0" "$@"
fi

program=$(windows_path "$out/Rosterpad/rosterpad.exe")
form=$(windows_path "$work/full_sample.LRM")
caption="Rosterpad V"

# Waits up to $1 seconds for a window whose name holds $caption; prints its id.
wait_for_window() {
  local id=""
  for _ in $(seq "$1"); do
    id=$(xdotool search --onlyvisible --name "$caption" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 1
  done
  return 1
}

# Whether the picture $1 shows a form: the preview draws the form's black frames and Chinese
# captions, so a drawn window has thousands of dark pixels, an empty one next to none.
shows_form() {
  local dark
  dark=$(convert "$1" -colorspace Gray -threshold 40% -format '%[fx:int(w*h*(1-mean))]' info:)
  echo "$dark"
  [ "$dark" -gt 5000 ]
}

# A Wine server left from programs run without a display (the command line's checks) keeps a
# desktop that cannot show windows: end it, so that the editor starts one on this screen.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
cd "$work"
wine64 "$program" "$form" >/dev/null 2>&1 &
if ! id=$(wait_for_window 90); then
  echo "    FAILED: no window named '$caption' within 90 s" >&2
  exit 1
fi
sleep 8  # the splash, then the form opened from the command line
name=$(xdotool getwindowname "$id")
xwd -silent -id "$id" | convert xwd:- "$out/screenshots/editor-window.png"
dark=$(shows_form "$out/screenshots/editor-window.png") || { echo "    FAILED: the window shows no form ($dark dark pixels)" >&2; exit 1; }
echo "    main window '$name' with the full sample: $dark dark pixels drawn ($out/screenshots/editor-window.png)"
# The front page's preview: its tab, clicked where the main window lays it out.
xdotool mousemove --window "$id" 392 69 click 1
sleep 6
xwd -silent -id "$id" | convert xwd:- "$out/screenshots/editor-front-preview.png"
changed=$(compare -metric AE "$out/screenshots/editor-window.png" "$out/screenshots/editor-front-preview.png" null: 2>&1 || true)
if [ "${changed%%.*}" -lt 20000 ]; then
  echo "    FAILED: the front preview did not appear ($changed pixels changed)" >&2
  exit 1
fi
echo "    the front page's preview drawn: $changed pixels changed ($out/screenshots/editor-front-preview.png)"
wineserver -k || true
wineserver -w || true

wine64 explorer "/desktop=Rosterpad,1366x768" "$program" "$form" >/dev/null 2>&1 &
sleep 25
xwd -silent -root | convert xwd:- "$out/screenshots/editor-desktop.png"
wineserver -k || true
wineserver -w || true
echo "    the same in Wine's desktop window, with its caption bar: $out/screenshots/editor-desktop.png"
