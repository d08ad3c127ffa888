#!/usr/bin/env bash
# autoexec_test.sh TAVIK.ZIP PUTKEYS.COM WORK DOC...: the [autoexec] lines
# that the docs give for DOSBox, run as a user would: TAVIK.ZIP unpacked
# into ~/dos (HOME is WORK/NAME/home), keys.cfg beside it as `tavik -c
# ~/dos/keys` makes it, the block's lines as DOSBox 0.74's last section,
# headless.  After them F2 is placed at the prompt: its command leaves a
# mark only where the block loaded TAVIKDRV and TAVIK -L set the keys.
#
# Each DOC is README.md, a manual page (.1: its literal displays) or a
# text of the unpacked package, named from the package's top
# (DOC/TAVIK/TAVIK.TXT); the block of each is the indented lines from
# "[autoexec]" to the next line that is not indented.  A DOC with no such block fails.
zip=${1:?usage: autoexec_test.sh TAVIK.ZIP PUTKEYS.COM WORK DOC...}
putkeys=${2:?} work=${3:?}
shift 3
. "$(dirname "${BASH_SOURCE[0]}")/../common/records.sh"

rm -rf "$work" && mkdir -p "$work/package" || exit 1
unzip -q "$zip" -d "$work/package" || { echo "FAIL: unzip cannot unpack $zip"; exit 1; }

# The DOC's text with its displays as indented lines: a manual page's
# literal displays indented, its "\e" a backslash.
plain() {
  case $1 in
    *.1) sed -e '/^\.Bd -literal/,/^\.Ed/{/^\.[BE]d/d;s/^/    /;}' -e 's/\\e/\\/g' "$1" ;;
    /*) tr -d '\r' <"$1" ;;
    *) tr -d '\r' <"$work/package/$1" ;;
  esac
}

status=0
for doc in "$@"; do
  name=$(basename "$doc")
  dir=$work/$name
  mkdir -p "$dir/home/dos" "$dir/d" || exit 1
  plain "$doc" | awk '
    /^[ \t]+\[autoexec\][ \t]*$/ { inside = 1 }
    inside && !/^[ \t]+[^ \t]/ { exit }
    inside { sub(/^[ \t]+/, ""); print }' >"$dir/block"
  if [ ! -s "$dir/block" ]; then
    echo "FAIL: $name gives no [autoexec] block"
    status=1
    continue
  fi
  unzip -q "$zip" -d "$dir/home/dos" && cp "$putkeys" "$dir/d/PUTKEYS.COM" || exit 1
  record_with "$dir/home/dos/keys.cfg" 2='echo F2 RAN>>C:\LOG.TXT' || exit 1
  {
    printf '[sdl]\noutput=surface\n[dosbox]\nmemsize=4\n[cpu]\ncore=normal\ncycles=max\n'
    printf '[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n'
    cat "$dir/block"
    # F2, then "exit" and Enter, for the prompt that follows the block.
    printf 'mount d "%s"\nD:\\PUTKEYS 3C00 1265 2D78 1769 1474 1C0D\n' "$dir/d"
  } >"$dir/dosbox.conf"
  (cd "$dir" && HOME=$dir/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 60 dosbox -conf dosbox.conf -noconsole >dosbox.log 2>&1)
  log=$({ tr -d '\r' <"$dir/home/dos/LOG.TXT"; } 2>/dev/null)
  if [ "$log" = "F2 RAN" ]; then
    echo "$name: its [autoexec] loaded TAVIKDRV and set the keys: F2 typed its command"
  else
    echo "FAIL: $name: after its [autoexec], LOG.TXT is '$log', not 'F2 RAN' (see $dir); the block:"
    sed 's/^/    /' "$dir/block"
    status=1
  fi
done
exit $status
