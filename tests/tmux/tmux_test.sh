#!/usr/bin/env bash
# The Linux program in a real terminal: tmux runs it in an 80x25 window on
# a server of the test's own, keys go in with send-keys, the screen comes
# back with capture-pane, and the saved file is compared byte for byte.
#
#   tmux_test.sh TAVIK CASE     runs one case (the functions case_* below,
#                               each a CTest test tmux.CASE)
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../common/records.sh"

TAVIK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
CASE=$2
WAIT_SECONDS=10   # the longest any screen may take to show

DIR=$(mktemp -d /tmp/tavik-tmux-XXXXXX)
export TMUX_TMPDIR=$DIR   # the server's socket lives in the test's own folder
unset TMUX
STARTS=0
SOCKET=tavik-$CASE-$$-$STARTS

tm() { tmux -L "$SOCKET" "$@"; }
cleanup() {
  tm kill-server 2>/dev/null
  rm -rf "$DIR"
}
trap cleanup EXIT

# The first failure ends the case; what follows would only wait in vain.
fail() {
  echo "FAIL ($CASE): $*" >&2
  exit 1
}

# The pane's script: the terminal's settings before and after, the
# program's pid (the shell execs it), its standard output into a file
# where PANE_OUT names one, and its exit status on the screen.
cat >"$DIR/run.sh" <<'EOF'
cd "$1" || exit 1
shift
export TERM=$PANE_TERM
ulimit -c 0   # the shell's report of a crash then reads the same everywhere
stty -g >stty.before
sh -c 'echo $$ >tavik.pid; [ -z "$PANE_OUT" ] || exec >"$PANE_OUT"; exec "$0" "$@"' "$@"
status=$?
stty -g >stty.after
echo "status=$status"
exec sleep 300
EOF

# start [TERM] -- ARGS...: a new window running tavik with ARGS; with OUT
# set (OUT=FILE start ...), its standard output goes into that file, and
# with COLUMNS_WIDE set, the window is that many columns wide.
start() {
  local term=xterm-256color
  if [ "$1" != -- ]; then term=$1; shift; fi
  shift
  # A new server on a new socket each time: one just told to end may still
  # be going away, and a new session on its socket would die with it.
  tm kill-server 2>/dev/null
  STARTS=$((STARTS + 1))
  SOCKET=tavik-$CASE-$$-$STARTS
  rm -f "$DIR/tavik.pid" "$DIR/stty.before" "$DIR/stty.after"
  tm -f /dev/null new-session -d -x "${COLUMNS_WIDE:-80}" -y 25 \
    "PANE_TERM=$term PANE_OUT=${OUT:-} sh $DIR/run.sh $DIR $TAVIK $*" || fail "tmux did not start"
}

# The screen as text: trailing blanks and empty lines dropped.
screen() {
  tm capture-pane -p | sed -e 's/[[:space:]]*$//' | sed -e ':a' -e '/^\n*$/{$d;N;ba' -e '}'
}

# expect LINE...: waits until the screen is exactly these lines.
expect() {
  local want got
  want=$(printf '%s\n' "$@")
  local deadline=$((SECONDS + WAIT_SECONDS))
  while :; do
    got=$(screen)
    [ "$got" = "$want" ] && return 0
    if [ $SECONDS -ge $deadline ]; then
      diff <(echo "$want") <(echo "$got") >&2
      fail "screen not as expected (above: < expected, > shown)"
    fi
    sleep 0.05
  done
}

keys() { tm send-keys "$@"; }
text() { tm send-keys -l "$1"; }

# The program has ended with the terminal's settings as it found them.
expect_terminal_given_back() {
  local deadline=$((SECONDS + WAIT_SECONDS))
  while [ ! -s "$DIR/stty.after" ]; do
    [ $SECONDS -ge $deadline ] && fail "the program did not end"
    sleep 0.05
  done
  cmp -s "$DIR/stty.before" "$DIR/stty.after" ||
    fail "stty -g differs: $(cat "$DIR/stty.before") / $(cat "$DIR/stty.after")"
}

# expect_file NAME KEYNUMBER=COMMAND...: the file holds that record.
expect_file() {
  local name=$1
  shift
  record_with "$DIR/expected" "$@"
  cmp "$DIR/expected" "$DIR/$name" >&2 || fail "$name is not the expected record"
}

expect_bytes() {   # expect_bytes NAME FILE-WITH-THE-BYTES
  cmp "$2" "$DIR/$1" >&2 || fail "$1 changed"
}

KEY_PROMPT='Enter a Function Key to setup or "X" to quit :'
PERFORM='Enter the command you wish to perform'
DELETE_OR_ESC='- to Delete    ESC to leave unchanged'

# The command-entry screen of a key: its heading and current command.
entry() { expect "$KEY_PROMPT $1" "" "${2:-}" "" "$PERFORM" "$DELETE_OR_ESC" "" "${3:-}"; }

warning() {
  expect "$KEY_PROMPT" "Changing this key can" "cause SERIOUS interference with DOS . . ." "" \
    "Do you wish to continue ? (y/n)"
}

# ---- The key editor.

# X at the key prompt, yes to the save, no to the set: the program ends.
quit_save_no_set() {
  keys x
  expect "$KEY_PROMPT" "Save Changes ?"
  keys y
  expect "$KEY_PROMPT" "Save Changes ?" "Keys saved to k.cfg" "" "Set function keys now ?"
  keys n
  expect "$KEY_PROMPT" "Save Changes ?" "Keys saved to k.cfg" "" "Set function keys now ?" "" "status=0"
  expect_terminal_given_back
}

# All four modifier groups, the line editor's Backspace and ignored keys,
# a cancel and a delete, then the save.
case_configure() {
  start -- -c k.cfg
  expect "$KEY_PROMPT"
  keys F2
  entry F2
  text "dir /wx"; keys BSpace Left Home
  entry F2 "" "dir /w"
  keys Enter
  expect "$KEY_PROMPT"
  keys S-F5
  entry "Shift F5"
  text cls; keys Enter
  expect "$KEY_PROMPT"
  keys C-F7
  entry "Ctrl F7"
  text "echo ok"; keys Enter
  expect "$KEY_PROMPT"
  keys M-F10
  entry "Alt F10"
  text ver; keys Enter
  expect "$KEY_PROMPT"
  keys S-F5
  entry "Shift F5" cls
  text cld; keys Escape
  expect "$KEY_PROMPT"
  keys C-F7
  entry "Ctrl F7" "echo ok"
  text -; keys Enter
  expect "$KEY_PROMPT"
  quit_save_no_set
  expect_file k.cfg 2="dir /w" 15=cls 40=ver
}

# In 40 columns the command wraps onto a second row.  Backspace in its
# first column goes back to the last column of the row above, and one
# over a character in the last column takes that one: the rows show
# exactly the line, and the file holds it.
case_forty_columns() {
  local forty=0123456789012345678901234567890123456789
  local head=('Enter a Function Key to setup or "X" to' "quit : F4" "" "" "" "$PERFORM" "$DELETE_OR_ESC" "")
  COLUMNS_WIDE=40 start -- -c k.cfg
  expect "${head[0]}" "quit :"
  keys F4
  expect "${head[@]}"
  text "${forty}0"
  expect "${head[@]}" "$forty" 0
  keys BSpace BSpace
  expect "${head[@]}" "${forty:0:39}"
  text Z
  expect "${head[@]}" "${forty:0:39}Z"
  keys BSpace
  expect "${head[@]}" "${forty:0:39}"
  text Q
  expect "${head[@]}" "${forty:0:39}Q"
  keys Enter
  expect "${head[0]}" "quit :"
  keys x y n
  expect_terminal_given_back
  expect_file k.cfg 4="${forty:0:39}Q"
}

# F1, F3 and F9 ask first; no and yes.
case_f1_warning() {
  start -- -c k.cfg
  expect "$KEY_PROMPT"
  keys F1
  warning
  keys n
  expect "$KEY_PROMPT"
  keys F3
  warning
  keys Escape
  expect "$KEY_PROMPT"
  keys F1
  warning
  keys y
  expect "Enter a Function Key to setup : F1" "" "" "" "$PERFORM" "$DELETE_OR_ESC"
  text help; keys Enter
  expect "$KEY_PROMPT"
  keys X
  expect "$KEY_PROMPT" "Save Changes ?"
  keys Y
  expect "$KEY_PROMPT" "Save Changes ?" "Keys saved to k.cfg" "" "Set function keys now ?"
  keys Enter
  expect "$KEY_PROMPT" "Save Changes ?" "Keys saved to k.cfg" "" "Set function keys now ?" "" "status=0"
  expect_terminal_given_back
  expect_file k.cfg 1=help
}

# Alt+X (Esc and x at once) is a key of its own, not the X that quits; a
# lone Esc is Esc.  (An Esc and another key sent at once would be Alt with
# that key, so a lone Esc is only sent where the screen then changes.)
case_escape_and_alt() {
  start -- -c k.cfg
  expect "$KEY_PROMPT"
  keys M-x
  keys F4
  entry F4
  keys Escape
  expect "$KEY_PROMPT"
  keys x
  expect "$KEY_PROMPT" "status=0"
  expect_terminal_given_back
  [ -f "$DIR/k.cfg" ] && [ ! -s "$DIR/k.cfg" ] || fail "k.cfg should exist, empty"
}

# The terminal type chooses the reading of bytes that differ between
# terminals: CSI 25~ is Shift F1 on the Linux console, Shift F3 in rxvt,
# and no key of the PC's in xterm.
case_terminal_types() {
  local term heading
  for term in linux:"Shift F1" rxvt-unicode-256color:"Shift F3"; do
    heading=${term#*:}
    start "${term%%:*}" -- -c k.cfg
    expect "$KEY_PROMPT"
    keys -H 1b 5b 32 35 7e
    entry "$heading"
    keys Escape
    expect "$KEY_PROMPT"
    keys x
    expect "$KEY_PROMPT" "status=0"
  done
  start -- -c k.cfg
  expect "$KEY_PROMPT"
  keys -H 1b 5b 32 35 7e
  keys x
  expect "$KEY_PROMPT" "status=0"
}

# A failed save stops the program with the run-time error, and a line in
# words names the file and the reason; the terminal comes back all the
# same.
case_runtime_error() {
  mkdir "$DIR/sub"
  start -- -c sub/k.cfg
  expect "$KEY_PROMPT"
  keys F2
  entry F2
  text dir; keys Enter
  expect "$KEY_PROMPT"
  keys x
  expect "$KEY_PROMPT" "Save Changes ?"
  rm -rf "$DIR/sub"
  keys y
  local deadline=$((SECONDS + WAIT_SECONDS))
  until screen | grep -q '^status=3$'; do
    [ $SECONDS -ge $deadline ] && { fail "no status=3"; screen >&2; break; }
    sleep 0.05
  done
  screen | grep -q '^Save Changes ? Runtime error 003 at [0-9A-F]\{4\}:[0-9A-F]\{4\}\.$' ||
    fail "no run-time error report"
  screen | grep -q '^tavik: sub/k.cfg: path not found$' || fail "no line naming the file and the reason"
  expect_terminal_given_back
}

# -c k.cfg, where F2 holds dir: F2 given cls, then X, the save question.
change_f2_and_quit() {
  start -- -c k.cfg
  expect "$KEY_PROMPT"
  keys F2
  entry F2 dir
  text cls; keys Enter
  expect "$KEY_PROMPT"
  keys x
  expect "$KEY_PROMPT" "Save Changes ?"
}

# ---- Standard output on the terminal: the definitions are not written
# to it, and one line says so in place of the closing message.

NOT_SET='Keys not set: the definitions are for a DOS console driver; redirect: >KEYS.ANS'

case_terminal_output() {
  record_with "$DIR/k.cfg" 2=dir
  start -- -r
  expect "" "$NOT_SET" "status=0"
  start -- -l k.cfg
  expect "" "$NOT_SET" "status=0"
  change_f2_and_quit
  keys n
  expect "$KEY_PROMPT" "Save Changes ?" "Set function keys now ?"
  keys y
  expect "$KEY_PROMPT" "Save Changes ?" "Set function keys now ?" "" "" "$NOT_SET" "status=0"
  expect_terminal_given_back
}

# ---- Listings: the keys of a file and the help go to standard output
# when that is a file or a pipe, as plain lines; what stops them before
# they begin stays on the terminal.  --help writes to standard output even
# when that is the terminal.

case_listings() {
  record_with "$DIR/k.cfg" 2=dir 23=ver
  local listing=(" F2 = dir" "CF3 = ver")
  OUT=list.txt start -- -d k.cfg
  expect "status=0"
  printf '\nConfiguration file = k.cfg\n\n%s\n%s\n' "${listing[@]}" | cmp - "$DIR/list.txt" >&2 ||
    fail "list.txt is not the listing"
  OUT=list.txt start -- -d none
  expect "Unable to open file none.cfg" "status=0"
  [ -s "$DIR/list.txt" ] && fail "list.txt holds: $(cat "$DIR/list.txt")"
  start -- -d k.cfg
  expect "" "Configuration file = k.cfg" "" "${listing[@]}" "status=0"
  OUT=help.txt start -- "'-?'"  # quoted for the pane's shell
  expect "status=0"
  grep -qx 'Usage:  tavik \[ - or / \] \[ irdcl? \] \[ filename \] \[q\]' "$DIR/help.txt" ||
    fail "help.txt holds no help: $(cat "$DIR/help.txt")"
  grep -q $'\r' "$DIR/help.txt" && fail "help.txt has CR line ends"
  local help
  mapfile -t help <"$DIR/help.txt"
  start -- --help
  expect "${help[@]}" "status=0"
}

# ---- A dumb terminal: plain text, no control sequences.  Nothing is
# cleared, a new screen starts on a new line, and Backspace erases with
# backspaces.

case_dumb_terminal() {
  start dumb -- -c k.cfg
  expect "$KEY_PROMPT"
  keys F2
  expect "$KEY_PROMPT F2" "" "" "" "$PERFORM" "$DELETE_OR_ESC"
  text "dir /wx"; keys BSpace Enter
  expect "$KEY_PROMPT F2" "" "" "" "$PERFORM" "$DELETE_OR_ESC" "" "dir /w" "$KEY_PROMPT"
  keys x
  expect "$KEY_PROMPT F2" "" "" "" "$PERFORM" "$DELETE_OR_ESC" "" "dir /w" "$KEY_PROMPT" "Save Changes ?"
  keys y n
  expect "$KEY_PROMPT F2" "" "" "" "$PERFORM" "$DELETE_OR_ESC" "" "dir /w" "$KEY_PROMPT" "Save Changes ?" \
    "Keys saved to k.cfg" "" "Set function keys now ?" "" "status=0"
  expect_terminal_given_back
  expect_file k.cfg 2="dir /w"
  start no-such-terminal -- -c k.cfg  # an unknown type: the same
  expect "$KEY_PROMPT"
  keys F2
  expect "$KEY_PROMPT F2" "" "dir /w" "" "$PERFORM" "$DELETE_OR_ESC"
  keys Escape
  expect "$KEY_PROMPT F2" "" "dir /w" "" "$PERFORM" "$DELETE_OR_ESC" "" "$KEY_PROMPT"
  keys x
  expect "$KEY_PROMPT F2" "" "dir /w" "" "$PERFORM" "$DELETE_OR_ESC" "" "$KEY_PROMPT" "status=0"
}

# ---- Initialize.

case_initialize() {
  record_with "$DIR/k.cfg" 2=dir
  start -- -i k.cfg
  expect "" "This will delete any previous information in" "configuration file (k.cfg)." "" \
    "Are you sure you want to do this ?"
  keys y
  expect "" "This will delete any previous information in" "configuration file (k.cfg)." "" \
    "Are you sure you want to do this ?" "" "Do you wish to configure the keys ?"
  keys n
  expect "" "This will delete any previous information in" "configuration file (k.cfg)." "" \
    "Are you sure you want to do this ?" "" "Do you wish to configure the keys ?" "" \
    "k.cfg initialized." "status=0"
  expect_terminal_given_back
  expect_file k.cfg
}

case_initialize_configure() {
  start -- -i k.cfg
  expect "" "" "Do you wish to configure the keys ?"
  keys y
  expect "$KEY_PROMPT"
  keys M-F1
  entry "Alt F1"
  text menu; keys Enter
  expect "$KEY_PROMPT"
  quit_save_no_set
  expect_file k.cfg 31=menu
}

# ---- Ctrl-C, the break, at every prompt: "^C", status 255, the terminal
# as it was, the file as it was.

# Ctrl-C, then the whole screen as given, and the terminal as it was.
break_here() {   # break_here SCREEN-LINES...
  keys C-c
  expect "$@"
  expect_terminal_given_back
}

case_break_key_prompt() {
  record_with "$DIR/k.cfg" 2=dir
  cp "$DIR/k.cfg" "$DIR/before"
  start -- -c k.cfg
  expect "$KEY_PROMPT"
  break_here "$KEY_PROMPT ^C" "status=255"
  expect_bytes k.cfg "$DIR/before"
}

case_break_warning() {
  start -- -c k.cfg
  expect "$KEY_PROMPT"
  keys F9
  warning
  break_here "$KEY_PROMPT" "Changing this key can" "cause SERIOUS interference with DOS . . ." "" \
    "Do you wish to continue ? (y/n)" "^C" "status=255"
}

case_break_command() {
  record_with "$DIR/k.cfg" 2=dir
  cp "$DIR/k.cfg" "$DIR/before"
  start -- -c k.cfg
  expect "$KEY_PROMPT"
  keys F2
  entry F2 dir
  text "cls"
  entry F2 dir cls
  break_here "$KEY_PROMPT F2" "" dir "" "$PERFORM" "$DELETE_OR_ESC" "" "cls^C" "status=255"
  expect_bytes k.cfg "$DIR/before"
}

case_break_save() {
  record_with "$DIR/k.cfg" 2=dir
  cp "$DIR/k.cfg" "$DIR/before"
  change_f2_and_quit
  break_here "$KEY_PROMPT" "Save Changes ? ^C" "status=255"
  expect_bytes k.cfg "$DIR/before"
}

case_break_set() {
  start -- -c k.cfg
  expect "$KEY_PROMPT"
  keys F2
  entry F2
  text cls; keys Enter
  expect "$KEY_PROMPT"
  keys x
  expect "$KEY_PROMPT" "Save Changes ?"
  keys y
  expect "$KEY_PROMPT" "Save Changes ?" "Keys saved to k.cfg" "" "Set function keys now ?"
  break_here "$KEY_PROMPT" "Save Changes ?" "Keys saved to k.cfg" "" "Set function keys now ? ^C" "status=255"
  expect_file k.cfg 2=cls
}

case_break_initialize_sure() {
  record_with "$DIR/k.cfg" 2=dir
  cp "$DIR/k.cfg" "$DIR/before"
  start -- -i k.cfg
  expect "" "This will delete any previous information in" "configuration file (k.cfg)." "" \
    "Are you sure you want to do this ?"
  break_here "" "This will delete any previous information in" "configuration file (k.cfg)." "" \
    "Are you sure you want to do this ?" "^C" "status=255"
  expect_bytes k.cfg "$DIR/before"
}

case_break_initialize_configure() {
  start -- -i k.cfg
  expect "" "" "Do you wish to configure the keys ?"
  break_here "" "" "Do you wish to configure the keys ?" "^C" "status=255"
  [ -e "$DIR/k.cfg" ] && fail "k.cfg was created"
}

# ---- Signals from outside while the editor waits: the terminal given
# back, and the signal's own end (the shell's 128 + its number).

signal_case() {   # signal_case SIGNAL STATUS THE-SHELL'S-REPORT
  record_with "$DIR/k.cfg" 2=dir
  cp "$DIR/k.cfg" "$DIR/before"
  start -- -c k.cfg
  expect "$KEY_PROMPT"
  keys F2
  entry F2 dir
  text cls
  entry F2 dir cls
  kill -s "$1" "$(cat "$DIR/tavik.pid")"
  if [ -n "$3" ]; then
    expect "$KEY_PROMPT F2" "" dir "" "$PERFORM" "$DELETE_OR_ESC" "" "cls$3" "status=$2"
  else
    expect "$KEY_PROMPT F2" "" dir "" "$PERFORM" "$DELETE_OR_ESC" "" "clsstatus=$2"
  fi
  expect_terminal_given_back
  expect_bytes k.cfg "$DIR/before"
}

case_sigterm() { signal_case TERM 143 Terminated; }
case_sighup() { signal_case HUP 129 Hangup; }
case_sigint() { signal_case INT 130 ""; }
case_sigsegv() { signal_case SEGV 139 "Segmentation fault"; }

# Stopped from outside, the program gives the terminal back until it is
# continued; then it reads keys in raw mode again.
case_sigtstp() {
  start -- -c k.cfg
  expect "$KEY_PROMPT"
  local tty pid deadline
  tty=$(tm display-message -p '#{pane_tty}')
  pid=$(cat "$DIR/tavik.pid")
  [ "$(stty -g -F "$tty")" = "$(cat "$DIR/stty.before")" ] && fail "not in raw mode at the prompt"
  kill -s TSTP "$pid"
  deadline=$((SECONDS + WAIT_SECONDS))
  until [ "$(stty -g -F "$tty")" = "$(cat "$DIR/stty.before")" ]; do
    [ $SECONDS -ge $deadline ] && { fail "terminal not given back while stopped"; break; }
    sleep 0.05
  done
  kill -s CONT "$pid"
  deadline=$((SECONDS + WAIT_SECONDS))
  until [ "$(stty -g -F "$tty")" != "$(cat "$DIR/stty.before")" ]; do
    [ $SECONDS -ge $deadline ] && { fail "not raw again after the continue"; break; }
    sleep 0.05
  done
  keys F2
  entry F2
  keys Escape
  expect "$KEY_PROMPT"
  keys x
  expect "$KEY_PROMPT" "status=0"
  expect_terminal_given_back
}

if ! declare -F "case_$CASE" >/dev/null; then
  echo "no case $CASE" >&2
  exit 2
fi
"case_$CASE"
echo "ok ($CASE)"
