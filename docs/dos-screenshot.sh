#!/usr/bin/env bash
# Makes docs/dos-editor.png: TAVIK.EXE's key editor under DOSBox, a new
# command being typed for Shift F5, as in the Linux picture of the editor.
# DOSBox runs on an Xvfb of the script's own, keys are typed by xdotool,
# and the picture is DOSBox's own screenshot (Ctrl-F5) of its 640x400 text
# screen.  Run by hand, not in CI:
#
#   docs/dos-screenshot.sh build/default/TAVIK.EXE           writes docs/dos-editor.png
#   docs/dos-screenshot.sh -o DIR build/default/TAVIK.EXE    writes DIR/dos-editor.png
#
# Needs (Debian): dosbox xvfb xdotool.
set -euo pipefail

DOCS=$(cd "$(dirname "$0")" && pwd)
. "$DOCS/screenshot-common.sh"
program_arguments TAVIK.EXE "$@"
on_timeout() { tail -n 5 "$WORK/dosbox.log" >&2; }

# DOSBox starts the editor on drive C, the work folder, at once.
start_dosbox() {
  mkdir "$WORK/c" "$WORK/shots"
  cp "$PROGRAM" "$WORK/c/TAVIK.EXE"
  write_keys_file "$WORK/c/KEYS.CFG"
  cat >"$WORK/dosbox.conf" <<CONF
[sdl]
output=surface
[dosbox]
machine=svga_s3
captures=$WORK/shots
[cpu]
cycles=max
[autoexec]
mount c "$WORK/c"
c:
TAVIK -C KEYS
CONF
  dosbox -conf "$WORK/dosbox.conf" >"$WORK/dosbox.log" 2>&1 &
  started "$!"
  wait_until xdotool search --name DOSBox
  WINDOW=$(xdotool search --name DOSBox | head -n 1)
  xdotool windowfocus --sync "$WINDOW"
  sleep 2
}

# Shift F5 already carries "cd \games"; a new command is being typed, and
# DOSBox takes its screenshot.
shoot_editor() {
  xdotool key shift+F5
  sleep 1
  xdotool type --delay 60 'cd \work\tavik'
  sleep 1
  xdotool key ctrl+F5
  wait_until compgen -G "$WORK/shots/*.png"
  cp "$(compgen -G "$WORK/shots/*.png" | head -n 1)" "$OUT/dos-editor.png"
}

start_xvfb
start_dosbox
shoot_editor
echo "wrote $OUT/dos-editor.png"
