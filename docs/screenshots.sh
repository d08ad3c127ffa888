#!/usr/bin/env bash
# Makes the two pictures of the Linux program in the docs folder:
#   editor.png   the key editor, a new command being typed for Shift F5
#   display.png  `tavik -d keys` in a shell, five keys listed
# They are taken from a real terminal: an xterm of 80x25 on an Xvfb of the
# script's own, keys typed by xdotool, the window captured by ImageMagick.
#
#   docs/screenshots.sh build/default/tavik            writes docs/*.png
#   docs/screenshots.sh -o DIR build/default/tavik     writes DIR/*.png
#
# Needs (Debian): xvfb xterm xdotool imagemagick fonts-dejavu-core.
set -euo pipefail

DOCS=$(cd "$(dirname "$0")" && pwd)
. "$DOCS/screenshot-common.sh"
program_arguments tavik "$@"
TAVIK=$PROGRAM
on_timeout() {
  echo "the terminal's last output:" >&2
  tail -c 300 "$WORK/screen.log" | cat -v >&2
}

# The terminal's output is read from where it stood before the last keys
# were sent, so an old prompt is never taken for a new one.
MARK=0
logged() { stat -c %s "$WORK/screen.log" 2>/dev/null || echo 0; }
key() { MARK=$(logged); xdotool key "$@"; }
type_text() { MARK=$(logged); xdotool type --delay 30 "$1"; }
shown() { tail -c +$((MARK + 1)) "$WORK/screen.log" 2>/dev/null | grep -qF -- "$1"; }

# shell_command COMMAND: types COMMAND and Enter, and waits for the next prompt.
shell_command() {
  type_text "$1"
  key Return
  wait_until shown '$ '
}

# An 80x25 xterm, grey on black, running a plain shell in the work folder;
# what the terminal shows is logged, so the script can wait for it.
start_xterm() {
  mkdir "$WORK/bin"
  ln -s "$TAVIK" "$WORK/bin/tavik"
  # shellcheck disable=SC2016  # $WINDOWID is xterm's, for the inner shell
  (cd "$WORK" && LC_ALL=C.UTF-8 PATH="$WORK/bin:$PATH" PS1='$ ' ENV='' \
    exec xterm -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 12 -b 6 -bw 0 +sb \
      -bg black -fg '#c0c0c0' -tn xterm -l -lf "$WORK/screen.log" \
      -e sh -c 'echo "$WINDOWID" >window; exec sh -i') &
  XTERM_PID=$!
  started "$XTERM_PID"
  wait_until test -s "$WORK/window"
  WINDOW=$(cat "$WORK/window")
  wait_until shown '$ '
  xdotool windowfocus --sync "$WINDOW"
}

# capture NAME: the window once it has been drawn, as a PNG with a palette
# (the greys of the text fit in it, so nothing is lost).
capture() {
  sleep 0.5
  import -window "$WINDOW" -strip "PNG8:$OUT/$1"
}

shoot_display() {
  shell_command 'clear'
  shell_command 'tavik -d keys'
  capture display.png
}

# Shift F5 already carries "cd \games"; a new command is being typed.
shoot_editor() {
  type_text 'tavik -c keys'
  key Return
  wait_until shown 'to quit :'
  key shift+F5
  wait_until shown 'ESC to leave unchanged'
  type_text 'cd \work\tavik'
  wait_until shown 'tavik'
  capture editor.png
}

# Esc keeps the old command, X leaves the editor (nothing changed, so
# nothing to save), and the shell's exit closes the xterm.
end_session() {
  key Escape
  wait_until shown 'to quit :'
  key x
  wait_until shown '$ '
  type_text 'exit'
  key Return
  wait "$XTERM_PID"
}

write_keys_file "$WORK/keys.cfg"
start_xvfb
start_xterm
shoot_display
shoot_editor
end_session
echo "wrote $OUT/display.png and $OUT/editor.png"
