# What the picture scripts of this folder share, sourced by them once they
# have set DOCS, their folder: the records of the shell tests, a work
# folder, the processes they start (ended by their ids on every way out),
# waiting for a condition, the keys file of the pictures and an X server
# of their own.  A script may define on_timeout to say more when a wait
# times out.

. "$DOCS/../tests/common/records.sh"
WORK=$(mktemp -d /tmp/tavik-shots-XXXXXX)
STARTED=''

# program_arguments NAME [-o DIR] [PROGRAM]: sets OUT, the folder for the
# pictures (this folder, or DIR), and PROGRAM, the full path of the
# program to run (PROGRAM, or build/default/NAME).
program_arguments() {
  local name=$1
  shift
  OUT=$DOCS
  if [ "${1:-}" = -o ]; then OUT=$2; shift 2; fi
  PROGRAM=$(realpath "${1:-$DOCS/../build/default/$name}")
  [ -f "$PROGRAM" ] || { echo "no $name at $PROGRAM" >&2; exit 1; }
  mkdir -p "$OUT"
}

# started PID: a process of ours, to be ended with the script.
started() { STARTED="$1 $STARTED"; }

cleanup() {
  local pid
  set +e
  for pid in $STARTED; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$WORK"
  return 0
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# wait_until COMMAND...: retries COMMAND for up to ten seconds.
wait_until() {
  local tries=200
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    if [ $tries -eq 0 ]; then
      echo "timed out waiting for: $*" >&2
      if declare -F on_timeout >/dev/null; then on_timeout; fi
      exit 1
    fi
    sleep 0.05
  done
}

# write_keys_file FILE: the default definitions, with commands for five keys.
write_keys_file() {
  record_with "$1" 2='dir /w' 10=cls 11='edit autoexec.bat' 15='cd \games' 40='type readme.txt'
}

# An X server on a display number it picks itself.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  started "$!"
  wait_until grep -q . "$WORK/display"
  DISPLAY=:$(cat "$WORK/display")
  export DISPLAY
}
