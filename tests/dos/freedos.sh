#!/bin/sh
# freedos.sh [-t SECONDS] [-c CONF] [-r NAME]... [-b FOLDER [-n FREE]]
#            IMAGE WORK BATCH [FILE...]:
# boots the FreeDOS floppy IMAGE once under headless DOSBox and runs BATCH
# there as its AUTOEXEC.BAT.
#
#   IMAGE     the FreeDOS boot floppy; only read, never written
#   WORK      a folder of the caller's; made afresh (all in it is removed)
#   BATCH     a text file of DOS commands, run from A:\ (its lines get
#             CR LF); the runner adds the last line, which writes the
#             marker file A:\BOOTDONE.TXT
#   FILE...   host files and folders copied to A:\ beside KERNEL.SYS and
#             COMMAND.COM, under their own names (DOS names: 8.3 characters,
#             in capitals)
#   -t        how long to wait for the marker, 60 s when not given
#   -c CONF   a dosbox.conf read after the runner's own, whose settings win
#             (for example "[cpu]" and "cycles=fixed 20000" for timings)
#   -r NAME   A:\NAME, one of the files, gets the read-only attribute
#   -b FOLDER drive B: is a blank 1.44 MB floppy with the files of FOLDER
#   -n FREE   and a filler, B:\FILLER.BIN, that leaves FREE bytes free
#
# Afterwards WORK/A.IMG is the floppy as FreeDOS left it, WORK/a/ holds
# every file and folder of its root as the batch left them (names in
# capitals), WORK/B.IMG and WORK/b/ the same of drive B:, WORK/dosbox.log
# is DOSBox's output.  The status is 0 when the marker came, else 1 with a
# line on standard error.  DOSBox never ends under FreeDOS: the runner
# polls the copy for the marker, then ends that DOSBox by its own process
# id.
set -u
usage="usage: freedos.sh [-t SECONDS] [-c CONF] [-r NAME]... [-b FOLDER [-n FREE]] IMAGE WORK BATCH [FILE...]"
seconds=60 conf="" readonly="" folder="" free=""
while getopts t:c:r:b:n: option; do
  case $option in
    t) seconds=$OPTARG ;;
    c) conf=$OPTARG ;;
    r) readonly="$readonly $OPTARG" ;;
    b) folder=$OPTARG ;;
    n) free=$OPTARG ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 3 ] || { echo "$usage" >&2; exit 2; }
image=$1 work=$2 batch=$3
shift 3

rm -rf "$work" && mkdir -p "$work/a" || exit 1
copy=$work/A.IMG
cp "$image" "$copy" && chmod u+w "$copy" || exit 1
{ sed 's/\r*$/\r/' "$batch" && printf 'echo done>A:\\BOOTDONE.TXT\r\n'; } >"$work/AUTOEXEC.BAT" || exit 1
mcopy -s -o -i "$copy" "$work/AUTOEXEC.BAT" "$@" ::/ || exit 1
mdel -i "$copy" ::/BOOTDONE.TXT 2>/dev/null
for name in $readonly; do
  mattrib -i "$copy" +r "::/$name" || exit 1
done

# Drive B:, its files, and a filler as large as the free room allows.
disk=""
if [ -n "$folder" ]; then
  disk=$work/B.IMG
  mformat -C -f 1440 -i "$disk" :: && { [ -z "$(ls -A "$folder")" ] || mcopy -s -i "$disk" "$folder"/* ::/; } || exit 1
  if [ -n "$free" ]; then
    room=$(mdir -i "$disk" ::/ | sed -n 's/ bytes free//p' | tr -dc 0-9)
    [ "$room" -ge "$free" ] && head -c $((room - free)) /dev/zero >"$work/FILLER.BIN" &&
      mcopy -i "$disk" "$work/FILLER.BIN" ::/ && rm "$work/FILLER.BIN" || exit 1
  fi
fi

{
  printf '[sdl]\noutput=surface\n[dosbox]\nmemsize=4\n[cpu]\ncore=normal\ncycles=max\n'
  printf '[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[autoexec]\n'
  # boot's second image is drive B: (its swap list fills both drives)
  printf 'boot "%s"' "$copy"
  [ -z "$disk" ] || printf ' "%s"' "$disk"
  printf '\n'
} >"$work/dosbox.conf"
set -- -conf "$work/dosbox.conf"
[ -z "$conf" ] || set -- "$@" -conf "$conf"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy dosbox "$@" -noconsole >"$work/dosbox.log" 2>&1 &
pid=$!

status=1
ticks=$((seconds * 10))
while [ $ticks -gt 0 ] && kill -0 $pid 2>/dev/null; do
  # its text, not only its name: the file is closed, and so is every
  # file the batch wrote before it
  if [ "$(mtype -i "$copy" ::/BOOTDONE.TXT 2>/dev/null | tr -d '\r\n')" = "done" ]; then
    status=0
    break
  fi
  sleep 0.1
  ticks=$((ticks - 1))
done
kill $pid 2>/dev/null
wait $pid 2>/dev/null
mcopy -s -n -i "$copy" "::/*" "$work/a/" 2>/dev/null
[ -z "$disk" ] || { mkdir -p "$work/b" && mcopy -s -n -i "$disk" "::/*" "$work/b/" 2>/dev/null; }
[ $status -eq 0 ] || echo "freedos.sh: FreeDOS did not finish the batch in $seconds s (see $work)" >&2
exit $status
