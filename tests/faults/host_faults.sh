#!/usr/bin/env bash
# The Linux program against real file-system faults, one case a run:
#   host_faults.sh TAVIK CASE
# Each case checks the status, the report, and that the configuration file
# is afterwards byte for byte what it was, with no temporary file left.
# Cases that need root, a mount or a device node exit 77 (skipped) with a
# message where these are refused.  Every run of the program is bounded in
# time and has no controlling terminal, so it reads its keys from stdin.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../common/records.sh"
TAVIK=$1
CASE=$2
SKIP=77
work=$(mktemp -d /tmp/tavik-faults-XXXXXX)   # no "." in it: names get ".cfg" added
chmod 755 "$work"
mounts=()
cleanup() {
  local m
  for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
skip() { echo "SKIP: $*"; exit $SKIP; }
need_root() { [ "$(id -u)" = 0 ] || skip "needs root"; }

# A tmpfs of the given size at $work/$1, or a skip.
mount_tmpfs() {
  need_root
  mkdir -p "$work/$1"
  mount -t tmpfs -o "size=$2" tavik-faults "$work/$1" 2>/dev/null || skip "mount refused here"
  mounts+=("$work/$1")
}

# The test record: the defaults, and commands for F2 and Alt F10.
make_record() { record_with "$1" 2="dir /w" 40=exit; }

# run KEYS ARGS...: the program with KEYS on stdin, no terminal, at most
# 10 s; sets status, out (stdout) and err (the dialogue).
run() {
  local keys=$1
  shift
  printf '%s' "$keys" | timeout 10 setsid -w "$TAVIK" "$@" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat -v "$work/out")
  err=$(cat -v "$work/err")
  [ $status = 124 ] && fail "$* hung"
}

expect_status() {
  [ "$status" = "$1" ] || fail "$2: status $status, wanted $1 (stdout: $out; screen: $err)"
}

expect_report() {
  local want
  want=$(printf 'Runtime error %03d at ' "$1")
  case "$out" in
    "$want"????:????.^M) ;;
    *) fail "$2: report '$out', wanted '$want....:....'" ;;
  esac
}

expect_unable() {
  expect_status 0 "$1"
  case "$err" in *"Unable to open file "*) ;; *) fail "$1: no 'Unable to open file' in: $err" ;; esac
}

# The file as it was, and nothing else new in its directory.
snapshot() { cp -p "$1" "$work/before"; (cd "$(dirname "$1")" && ls -A) >"$work/listing"; }
expect_intact() {
  cmp -s "$1" "$work/before" || fail "$2: $1 changed"
  (cd "$(dirname "$1")" && ls -A) | cmp -s - "$work/listing" || fail "$2: files left beside $1: $(ls -A "$(dirname "$1")")"
}

case $CASE in
  read-only-mount)
    mount_tmpfs ro 64k
    make_record "$work/ro/keys.cfg"
    mount -o remount,ro "$work/ro" 2>/dev/null || skip "remount read-only refused here"
    snapshot "$work/ro/keys.cfg"
    run "" -l "$work/ro/keys"; expect_unable "-l on a read-only mount"
    run "" -d "$work/ro/keys"; expect_unable "-d on a read-only mount"
    run "X" -c "$work/ro/keys"; expect_status 5 "-c on a read-only mount"; expect_report 5 "-c on a read-only mount"
    run "yn" -i "$work/ro/keys"; expect_status 5 "-i on a read-only mount"; expect_report 5 "-i on a read-only mount"
    run "n" -i "$work/ro/other"; expect_status 5 "-i of a new file on a read-only mount"
    expect_report 5 "-i of a new file on a read-only mount"
    expect_intact "$work/ro/keys.cfg" "read-only mount"
    ;;

  read-only-file-unprivileged)
    need_root
    command -v setpriv >/dev/null || skip "no setpriv"
    mkdir "$work/user"
    make_record "$work/user/keys.cfg"
    chmod 444 "$work/user/keys.cfg"
    chown -R 65534:65534 "$work/user"
    snapshot "$work/user/keys.cfg"
    as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
    printf 'yn' | timeout 10 setsid -w setpriv --reuid=65534 --regid=65534 --clear-groups "$TAVIK" -i "$work/user/keys" \
      >"$work/out" 2>"$work/err"
    status=$?; out=$(cat -v "$work/out"); err=$(cat -v "$work/err")
    expect_status 5 "-i on a read-only file in a writable directory"; expect_report 5 "-i on a read-only file"
    printf 'X' | timeout 10 setsid -w setpriv --reuid=65534 --regid=65534 --clear-groups "$TAVIK" -c "$work/user/keys" \
      >"$work/out" 2>"$work/err"
    status=$?; out=$(cat -v "$work/out"); err=$(cat -v "$work/err")
    expect_status 5 "-c on a read-only file"; expect_report 5 "-c on a read-only file"
    expect_intact "$work/user/keys.cfg" "read-only file"
    [ "$(stat -c %a "$work/user/keys.cfg")" = 444 ] || fail "mode changed"
    ;;

  missing-directory)
    run "" -l "$work/nodir/keys"; expect_unable "-l in a missing directory"
    run "X" -c "$work/nodir/keys"; expect_status 3 "-c in a missing directory"; expect_report 3 "-c in a missing directory"
    run "n" -i "$work/nodir/keys"; expect_status 3 "-i in a missing directory"; expect_report 3 "-i in a missing directory"
    [ -e "$work/nodir" ] && fail "a directory was made"
    ;;

  directory-as-file)
    mkdir "$work/dir.cfg"
    touch "$work/dir.cfg/inside"
    run "" -l "$work/dir.cfg"; expect_unable "-l of a directory"
    run "" -d "$work/dir.cfg"; expect_unable "-d of a directory"
    run "X" -c "$work/dir.cfg"; expect_status 5 "-c of a directory"; expect_report 5 "-c of a directory"
    run "yn" -i "$work/dir.cfg"; expect_status 5 "-i of a directory"; expect_report 5 "-i of a directory"
    [ -d "$work/dir.cfg" ] && [ -e "$work/dir.cfg/inside" ] || fail "the directory was touched"
    [ "$(ls -A "$work")" = "dir.cfg"$'\n'"err"$'\n'"out" ] || fail "files left: $(ls -A "$work")"
    ;;

  full-disk)
    # No room for a new file beside the old one: a whole record is written
    # over the old file in place and cut to it, so the save goes on; an
    # empty file has no room of its own and is given back as it was.
    mount_tmpfs full 16k
    make_record "$work/full/keys.cfg"
    : >"$work/full/empty.cfg"
    dd if=/dev/zero of="$work/full/filler" bs=1k count=64 2>/dev/null
    [ "$(df --output=avail "$work/full" | tail -1 | tr -d ' ')" = 0 ] || skip "could not fill the file system"
    (cd "$work/full" && ls -A) >"$work/listing"
    run "" -l "$work/full/keys"; expect_status 0 "-l on a full disk"
    [ "$(head -c 6 "$work/out" | od -An -c | tr -d ' ')" = '033[0;59' ] || fail "-l on a full disk sent: $out"
    # The editor's save, F2 typed as xterm sends it.
    run $'\eOQcls\rXyn' -c "$work/full/keys"; expect_status 0 "-c save on a full disk"
    run "" -d "$work/full/keys"
    case "$out" in *" F2 = cls"*) ;; *) fail "-c save on a full disk not kept: $out" ;; esac
    run "yn" -i "$work/full/keys"; expect_status 0 "-i on a full disk"
    run n -i "$work/default"  # the default record, written the usual way
    cmp -s "$work/full/keys.cfg" "$work/default.cfg" || fail "-i on a full disk: not the default record"
    (cd "$work/full" && ls -A) | cmp -s - "$work/listing" || fail "full disk: files left: $(ls -A "$work/full")"
    snapshot "$work/full/empty.cfg"
    run "yn" -i "$work/full/empty"; expect_status 101 "-i of an empty file on a full disk"
    expect_report 101 "-i of an empty file on a full disk"
    expect_intact "$work/full/empty.cfg" "full disk, empty file"
    run $'\eOQdir\rXyn' -c "$work/full/empty"; expect_status 101 "-c save of an empty file on a full disk"
    expect_report 101 "-c save of an empty file on a full disk"
    # The line in words starts a line of its own after the prompt.
    case "$err" in
      *"Save Changes ? "$'\n'"tavik: $work/full/empty.cfg: disk full") ;;
      *) fail "-c save on a full disk: no line in words after the prompt: $err" ;;
    esac
    expect_intact "$work/full/empty.cfg" "full disk, editor, empty file"
    # A new file has no space of its own: the full disk's 101, nothing made.
    run "n" -i "$work/full/new"; expect_status 101 "-i of a new file on a full disk"
    expect_report 101 "-i of a new file on a full disk"
    expect_intact "$work/full/empty.cfg" "full disk, a new file"
    ;;

  full-disk-in-place)
    # A save in place on a full disk: a whole record needs no new space and
    # is saved; an empty file cannot take one and is given back as it was.
    command -v setpriv >/dev/null || skip "no setpriv"
    mount_tmpfs full 16k
    mkdir "$work/full/locked"
    make_record "$work/full/locked/keys.cfg"
    : >"$work/full/locked/empty.cfg"
    chown 65534:65534 "$work/full/locked/keys.cfg" "$work/full/locked/empty.cfg"
    dd if=/dev/zero of="$work/full/filler" bs=1k count=64 2>/dev/null
    [ "$(df --output=avail "$work/full" | tail -1 | tr -d ' ')" = 0 ] || skip "could not fill the file system"
    chmod 555 "$work/full/locked"
    for name in keys empty; do
      printf 'yn' | timeout 10 setsid -w setpriv --reuid=65534 --regid=65534 --clear-groups "$TAVIK" -i "$work/full/locked/$name" \
        >"$work/out" 2>"$work/err"
      status=$?; out=$(cat -v "$work/out"); err=$(cat -v "$work/err")
      if [ $name = keys ]; then
        expect_status 0 "-i of a whole record in place on a full disk"
        [ "$(stat -c %s "$work/full/locked/keys.cfg")" = 3200 ] || fail "the record in place is not 3200 bytes"
        make_record "$work/old.cfg"
        cmp -s "$work/full/locked/keys.cfg" "$work/old.cfg" && fail "the record in place was not written"
      else
        expect_status 101 "-i of an empty file in place on a full disk"; expect_report 101 "-i in place on a full disk"
        [ -f "$work/full/locked/empty.cfg" ] && [ ! -s "$work/full/locked/empty.cfg" ] || fail "the empty file was not given back"
      fi
    done
    ;;

  symbolic-link)
    mkdir "$work/real"
    make_record "$work/real/keys.cfg"
    ln -s real/keys.cfg "$work/link.cfg"
    run "" -l "$work/link.cfg"; expect_status 0 "-l through a link"
    make_record "$work/expected.cfg"
    cmp -s "$work/out" <(sequences_of "$work/expected.cfg") || fail "-l through a link sent other bytes"
    run "yn" -i "$work/link.cfg"; expect_status 0 "-i through a link"
    [ -L "$work/link.cfg" ] || fail "the link was replaced by a file"
    [ "$(stat -c %s "$work/real/keys.cfg")" = 3200 ] || fail "the target was not written"
    ln -s loop.cfg "$work/loop.cfg"
    run "" -l "$work/loop.cfg"; expect_unable "-l of a link loop"
    run "X" -c "$work/loop.cfg"; expect_status 3 "-c of a link loop"; expect_report 3 "-c of a link loop"
    [ -L "$work/loop.cfg" ] || fail "the looping link was replaced"
    ;;

  dangling-link)
    mkdir "$work/real"
    ln -s real/new.cfg "$work/link.cfg"
    run "" -l "$work/link.cfg"; expect_unable "-l of a dangling link"
    run "X" -c "$work/link.cfg"; expect_status 0 "-c of a dangling link"
    [ -L "$work/link.cfg" ] || fail "the link was replaced by a file"
    [ -f "$work/real/new.cfg" ] && [ ! -s "$work/real/new.cfg" ] || fail "-c did not create the empty target"
    run "yn" -i "$work/link.cfg"; expect_status 0 "-i through the link"
    [ "$(stat -c %s "$work/real/new.cfg")" = 3200 ] || fail "the target was not written"
    ;;

  fifo)
    mkfifo "$work/fifo.cfg"
    run "" -l "$work/fifo.cfg"; expect_unable "-l of a FIFO"
    run "" -d "$work/fifo.cfg"; expect_unable "-d of a FIFO"
    run "X" -c "$work/fifo.cfg"; expect_status 5 "-c of a FIFO"; expect_report 5 "-c of a FIFO"
    run "yn" -i "$work/fifo.cfg"; expect_status 5 "-i of a FIFO"; expect_report 5 "-i of a FIFO"
    [ -p "$work/fifo.cfg" ] || fail "the FIFO was replaced"
    ;;

  device)
    need_root
    mknod "$work/null.cfg" c 1 3 2>/dev/null || skip "mknod refused here"
    echo probe >"$work/null.cfg" 2>/dev/null || skip "device nodes do not work here (nodev)"
    run "" -l "$work/null.cfg"; expect_unable "-l of a device"
    run "X" -c "$work/null.cfg"; expect_status 5 "-c of a device"; expect_report 5 "-c of a device"
    run "yn" -i "$work/null.cfg"; expect_status 5 "-i of a device"; expect_report 5 "-i of a device"
    ln -s null.cfg "$work/link.cfg"
    run "yn" -i "$work/link.cfg"; expect_status 5 "-i through a link to a device"
    [ -c "$work/null.cfg" ] || fail "the device node was replaced"
    [ -L "$work/link.cfg" ] || fail "the link to the device was replaced"
    ;;

  unwritable-directory | sticky-directory)
    # The file may be written but no new file can take its place: its
    # folder is not writable, or is sticky (as /tmp) and the file another
    # user's.  The save writes the file over in place, cut to 3200 bytes,
    # and leaves nothing beside it; a missing file still cannot be made.
    need_root
    command -v setpriv >/dev/null || skip "no setpriv"
    mkdir "$work/locked"
    make_record "$work/locked/keys.cfg"
    head -c 5000 /dev/urandom >>"$work/locked/keys.cfg"  # longer than one record
    if [ "$CASE" = unwritable-directory ]; then
      chown 65534:65534 "$work/locked/keys.cfg"
      chmod 555 "$work/locked"
    else
      chmod 666 "$work/locked/keys.cfg"  # root's, writable by all
      chmod 1777 "$work/locked"
    fi
    (cd "$work/locked" && ls -A) >"$work/listing"
    ino=$(stat -c %i "$work/locked/keys.cfg")
    as_user() {
      printf '%s' "$1" | timeout 10 setsid -w setpriv --reuid=65534 --regid=65534 --clear-groups "$TAVIK" "${@:2}" \
        >"$work/out" 2>"$work/err"
      status=$?; out=$(cat -v "$work/out"); err=$(cat -v "$work/err")
    }
    as_user yn -i "$work/locked/keys"; expect_status 0 "-i in $CASE"
    run n -i "$work/default"  # the default record, written the usual way
    cmp -s "$work/locked/keys.cfg" "$work/default.cfg" || fail "-i in $CASE: not the default record"
    [ "$(stat -c %s "$work/locked/keys.cfg")" = 3200 ] || fail "-i in $CASE: not cut to 3200 bytes"
    [ "$(stat -c %i "$work/locked/keys.cfg")" = "$ino" ] || fail "-i in $CASE: the file was replaced, not written over"
    (cd "$work/locked" && ls -A) | cmp -s - "$work/listing" || fail "$CASE: files left: $(ls -A "$work/locked")"
    as_user $'\eOQdir\rXyn' -c "$work/locked/keys"; expect_status 0 "-c save in $CASE"
    as_user "" -d "$work/locked/keys"
    case "$out" in *" F2 = dir"*) ;; *) fail "-c save in $CASE not kept: $out" ;; esac
    # Named in capitals, as DOS writes names: the same file, over in place.
    as_user $'\eOQcls\rXyn' -c "$work/locked/KEYS"; expect_status 0 "-c save in $CASE of KEYS"
    [ "$(stat -c %i "$work/locked/keys.cfg")" = "$ino" ] || fail "-c of KEYS in $CASE: the file was replaced"
    (cd "$work/locked" && ls -A) | cmp -s - "$work/listing" || fail "$CASE: KEYS made: $(ls -A "$work/locked")"
    as_user "" -d "$work/locked/keys"
    case "$out" in *" F2 = cls"*) ;; *) fail "-c save in $CASE of KEYS not kept: $out" ;; esac
    if [ "$CASE" = unwritable-directory ]; then
      as_user n -i "$work/locked/new"; expect_status 5 "-i of a new file in $CASE"
    fi
    ;;

  save-keeps-mode)
    make_record "$work/keys.cfg"
    chmod 640 "$work/keys.cfg"
    chown 65534:65534 "$work/keys.cfg" 2>/dev/null || true
    owner=$(stat -c %u:%g "$work/keys.cfg")
    run "yn" -i "$work/keys"; expect_status 0 "-i"
    [ "$(stat -c %a "$work/keys.cfg")" = 640 ] || fail "mode now $(stat -c %a "$work/keys.cfg")"
    [ "$(stat -c %u:%g "$work/keys.cfg")" = "$owner" ] || fail "owner now $(stat -c %u:%g "$work/keys.cfg")"
    [ "$(stat -c %s "$work/keys.cfg")" = 3200 ] || fail "not saved"
    [ "$(ls -A "$work" | grep -vc '^\(keys.cfg\|out\|err\)$')" = 0 ] || fail "files left: $(ls -A "$work")"
    ;;

  # Definitions that standard output does not take are lost: the program
  # stops with run-time error 101 and claims nothing.  So is a listing,
  # which goes to standard output when that is no terminal, and the line
  # in words says which was lost.
  stdout-closed)
    make_record "$work/keys.cfg"
    for args in "-r" "-l $work/keys" "-? " "-d $work/keys"; do
      timeout 10 setsid -w "$TAVIK" $args </dev/null >&- 2>"$work/err"
      status=$?
      [ $status = 124 ] && fail "$args with standard output closed hung"
      [ $status = 101 ] || fail "$args with standard output closed: status $status, wanted 101"
      grep -q "Function keys" "$work/err" && fail "$args with standard output closed claims: $(cat "$work/err")"
      case "$args" in -r | -l*) lost="the key definitions are lost" ;; *) lost="the listing is lost" ;; esac
      grep -qx "tavik: standard output: closed, $lost" "$work/err" || fail "$args: no line in words: $(cat "$work/err")"
    done
    ;;

  stdout-reader-gone)
    make_record "$work/keys.cfg"
    mkfifo "$work/gone"
    for args in "-r" "-l $work/keys" "-d $work/keys"; do
      # The reader closes its end first, and only then lets the program run,
      # so that every write meets a pipe without a reader.
      { read -r _ <"$work/gone"; timeout 10 setsid -w "$TAVIK" $args </dev/null 2>"$work/err"; echo $? >"$work/status"; } |
        { exec 0<&-; echo go >"$work/gone"; }
      wait
      status=$(cat "$work/status")
      [ "$status" = 124 ] && fail "$args into a pipe without reader hung"
      [ "$status" = 101 ] || fail "$args into a pipe without reader: status $status"
      grep -q "Function keys" "$work/err" && fail "$args into a pipe without reader claims: $(cat "$work/err")"
      # As typed at a shell: the reader goes after one byte, before or after
      # the pipe took all of the definitions, so they were sent or were lost.
      timeout 10 setsid -w "$TAVIK" $args </dev/null 2>/dev/null | head -c 1 >/dev/null
      s=("${PIPESTATUS[@]}")
      [ "${s[0]}" = 124 ] && fail "$args | head -c 1 hung"
      case ${s[0]} in 0 | 101) ;; *) fail "$args | head -c 1: status ${s[0]}" ;; esac
    done
    # Where a terminal can be had, it is given back as it was.
    if command -v script >/dev/null; then
      script -qec "stty -g >'$work/before'; '$TAVIK' -r | head -c 1 >/dev/null; stty -g >'$work/after'" /dev/null \
        </dev/null >/dev/null 2>&1
      if [ -s "$work/before" ]; then
        cmp -s "$work/before" "$work/after" || fail "the terminal was not given back"
      fi
    fi
    ;;

  stdout-full)
    [ -w /dev/full ] || skip "no /dev/full"
    make_record "$work/keys.cfg"
    for args in "-r" "-l $work/keys" "-d $work/keys" "--help"; do
      timeout 10 setsid -w "$TAVIK" $args </dev/null >/dev/full 2>"$work/err"
      status=$?
      [ $status = 124 ] && fail "$args into a full device hung"
      [ $status = 101 ] || fail "$args into a full device: status $status"
      grep -q "Function keys" "$work/err" && fail "$args into a full device claims: $(cat "$work/err")"
    done
    ;;

  *)
    echo "unknown case $CASE"
    exit 2
    ;;
esac

if [ $failures -ne 0 ]; then
  echo "$CASE: $failures failure(s)"
  exit 1
fi
echo "$CASE: passed"
