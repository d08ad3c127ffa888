#!/usr/bin/env bash
# smoke.sh TAVIKDRV.COM TAVIK.EXE PUTKEYS.COM TAKE1.COM WORK: TAVIKDRV under
# DOSBox, headless, on a cga and on a vga machine (the shell reads keys with
# INT 16h 00h there, 10h here).  The driver is loaded, TAVIK -L gives F2 a
# command that leaves a mark, F2 is placed at the shell prompt, and the mark
# must appear.  Before it, a program that ends with INT 20h reads the first
# character of F3's command (a blank): the rest, which would leave a mark of
# its own, must be dropped.
driver=${1:?usage: smoke.sh TAVIKDRV.COM TAVIK.EXE PUTKEYS.COM TAKE1.COM WORK}
tavik=${2:?} putkeys=${3:?} take1=${4:?} work=${5:?}
. "$(dirname "${BASH_SOURCE[0]}")/../common/records.sh"

status=0
for machine in cga svga_s3; do
  dir=$work/$machine
  rm -rf "$dir" && mkdir -p "$dir/c" || exit 1
  cp "$driver" "$dir/c/TAVIKDRV.COM" && cp "$tavik" "$dir/c/TAVIK.EXE" && cp "$putkeys" "$dir/c/PUTKEYS.COM" &&
    cp "$take1" "$dir/c/TAKE1.COM" || exit 1
  # The record: every key its default definition, F2 and F3 the commands.
  record_with "$dir/c/KEYS.CFG" 2='echo F2 RAN>>C:\LOG.TXT' 3=' echo F3 LEFT>>C:\LOG.TXT' || exit 1
  cat >"$dir/dosbox.conf" <<CONF
[sdl]
output=surface
[dosbox]
machine=$machine
memsize=4
[cpu]
core=normal
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
mount c "$dir/c"
c:
TAVIKDRV
TAVIK -L KEYS -Q
PUTKEYS 3D00 3C00 1265 2D78 1769 1474 1C0D
TAKE1
CONF
  (cd "$dir" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 dosbox -conf dosbox.conf -noconsole >dosbox.log 2>&1)
  log=$(tr -d '\r' <"$dir/c/LOG.TXT" 2>/dev/null)
  if [ "$log" = "F2 RAN" ]; then
    echo "$machine: F2 typed its command; F3's rest was dropped at the end of TAKE1"
  else
    echo "$machine: LOG.TXT is '$log', not 'F2 RAN' (see $dir)"
    status=1
  fi
done
exit $status
