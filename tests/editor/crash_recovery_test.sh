#!/usr/bin/env bash
# A real crash: the editor, on a virtual X screen, gets a name typed into 姓名 and is killed
# (SIGKILL) without a save. Started again, it offers the form back (the lock the crash left is
# taken over), 恢复 shows what was typed, and 保存 writes it into the form. Then once more, with
# another program writing the form between the crash and the start: 保存 after 恢复 asks before it
# writes over that program's work, and 取消 leaves it.
# usage: crash_recovery_test.sh BUILD_DIR FORM.LRM
set -euo pipefail
build=$1 fixture=$2
if [ -z "${ROSTERPAD_CRASH_TEST_DISPLAY:-}" ]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "[  SKIPPED ] $tool is not installed (the test set-up installs it)"; exit 77; }
  done
  # -noreset: the server would reset when its last client goes (the editor killed, xdotool done),
  # and an editor started during the reset finds no display on a busy machine.
  exec xvfb-run -a -s "-screen 0 1366x768x24 -noreset" env ROSTERPAD_CRASH_TEST_DISPLAY=1 "$0" "$@"
fi
fail() { echo "FAILED: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'kill -9 "${pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$fixture" "$work/form.LRM"
export ROSTERPAD_RECOVERY_DIR=$work/recovery XDG_CONFIG_HOME=$work/config ROSTERPAD_NO_SPLASH_WAIT=1
unset QT_QPA_PLATFORM

# Waits (up to 60 s: the machine may be busy) until a window named $1 is up; its id on stdout.
window_named() {
  local id=""
  for _ in $(seq 1 600); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  fail "no window named $1 appeared"
}
editor_window() { window_named "Rosterpad"; }

"$build/rosterpad" "$work/form.LRM" & pid=$!
id=$(editor_window)
sleep 1
xdotool mousemove --window "$id" 600 132 click 1  # into 姓名
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 30 "Zhang"
for _ in $(seq 1 300); do ls "$work/recovery"/*.ini >/dev/null 2>&1 && break; sleep 0.1; done
ls "$work/recovery"/*.ini >/dev/null 2>&1 || fail "nothing kept for recovery while typing"
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
"$build/rosterpad-cli" dump "$work/form.LRM" | grep -q '"Name": "Zhang"' && fail "the form was written without a save"

"$build/rosterpad" "$work/form.LRM" & pid=$!
window_named "恢复表格" >/dev/null  # the recovery question comes up with the window
# 恢复 (the default button), then 保存 in the window. There is no window manager to give windows
# the keys: the question is focused by hand and the window by a click. A busy machine can take a
# key before the window is ready for it, so the steps are repeated until the form is saved.
saved=no
for _ in $(seq 1 10); do
  question=$(xdotool search --onlyvisible --name "恢复表格" 2>/dev/null | head -1 || true)
  if [ -n "$question" ]; then
    xdotool windowfocus --sync "$question" 2>/dev/null || true
    xdotool key Return
    sleep 1
  fi
  id=$(editor_window)
  xdotool mousemove --window "$id" 600 132 click 1
  sleep 0.3
  xdotool key ctrl+s
  for _ in $(seq 1 30); do
    "$build/rosterpad-cli" dump "$work/form.LRM" | grep -q '"Name": "Zhang"' && { saved=yes; break 2; }
    sleep 0.1
  done
done
[ "$saved" = yes ] || fail "the restored form was not saved"
ls "$work/recovery"/*.ini >/dev/null 2>&1 && fail "the kept state stayed after the save"
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
rm -f "$work/.~form.LRM#"  # that window's lock: the next start would ask to take it over

# Typed, killed, and the form written by another program before the editor starts again.
"$build/rosterpad" "$work/form.LRM" & pid=$!
id=$(editor_window)
sleep 1
xdotool mousemove --window "$id" 600 132 click 1
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 30 "Li"
for _ in $(seq 1 300); do ls "$work/recovery"/*.ini >/dev/null 2>&1 && break; sleep 0.1; done
ls "$work/recovery"/*.ini >/dev/null 2>&1 || fail "nothing kept for recovery the second time"
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
"$build/rosterpad-cli" dump "$work/form.LRM" | sed 's/"Name": "Zhang"/"Name": "Other"/' >"$work/other.json"
"$build/rosterpad-cli" import "$work/other.json" -o "$work/form.LRM" --overwrite >/dev/null
"$build/rosterpad-cli" dump "$work/form.LRM" | grep -q '"Name": "Other"' || fail "the other program's write did not take"

"$build/rosterpad" "$work/form.LRM" & pid=$!
window_named "恢复表格" >/dev/null
asked=no
for _ in $(seq 1 10); do
  question=$(xdotool search --onlyvisible --name "恢复表格" 2>/dev/null | head -1 || true)
  if [ -n "$question" ]; then
    xdotool windowfocus --sync "$question" 2>/dev/null || true
    xdotool key Return
    sleep 1
  fi
  id=$(editor_window)
  xdotool mousemove --window "$id" 600 132 click 1
  sleep 0.3
  xdotool key ctrl+s
  for _ in $(seq 1 30); do
    xdotool search --onlyvisible --name "文件已被修改" >/dev/null 2>&1 && { asked=yes; break 2; }
    "$build/rosterpad-cli" dump "$work/form.LRM" | grep -q '"Name": "Li"' && fail "the other program's work was written over unasked"
    sleep 0.1
  done
done
[ "$asked" = yes ] || fail "保存 after 恢复 did not ask about the form another program changed"
changed=$(xdotool search --onlyvisible --name "文件已被修改" | head -1)
xdotool windowfocus --sync "$changed" 2>/dev/null || true
xdotool key Escape  # 取消
sleep 1
"$build/rosterpad-cli" dump "$work/form.LRM" | grep -q '"Name": "Other"' || fail "取消 did not leave the other program's work"
echo "crash recovery: the typed name was kept, offered back and saved; a form changed meanwhile was not written over unasked"
