#!/usr/bin/env bash
# TAVIKDRV's cost beside no driver, in emulated cycles: console output
# through each DOS path, keys typed into a line read, loading a table and
# resetting it, the memory it keeps, and the longest stretch with
# interrupts off while the console is given tables, long writes and keys.
# Usage:
#   tests/bench/tavikdrv.sh [BUILD]   (BUILD: build/default)
# BUILD holds TAVIK.EXE, TAVIKDRV.COM and the helpers OUTTIME.COM,
# KEYTIME.COM, LARGEST.COM and OFFTIME.COM (tests/bench/*.asm, built
# where nasm is);
# TAVIKDRV=FILE measures another TAVIKDRV.COM, TAVIK_FREEDOS_IMAGE names
# the FreeDOS boot floppy (only read).
#
# DOSBox 0.74 runs with core=normal, cputype=pentium_slow and cycles=fixed
# 10000: RDTSC then counts emulated cycles, and fresh runs agree to the
# cycle.  Two hosts: the FreeDOS kernel booted from a copy of the floppy
# (DOS is emulated code there, its costs add up as on a PC), and DOSBox's
# own DOS (host code: a few cycles a call, so any hook looks dear there).
# On each host one session runs without the driver and one with it, all
# four at once; each cell is the driver's figure over the one without.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-build/default}
driver=${TAVIKDRV:-$build/TAVIKDRV.COM}
image=${TAVIK_FREEDOS_IMAGE:-$here/../../../shared/freedos/FREEDOS.IMG}
runner=$here/../dos/freedos.sh
. "$here/../common/records.sh"
helpers=("$build/OUTTIME.COM" "$build/KEYTIME.COM" "$build/LARGEST.COM" "$build/OFFTIME.COM")
for file in "$build/TAVIK.EXE" "$driver" "${helpers[@]}"; do
  [ -f "$file" ] || { echo "tavikdrv.sh: $file is missing (build the bench helpers: nasm)" >&2; exit 2; }
done
command -v dosbox >/dev/null || { echo "tavikdrv.sh: dosbox is not installed" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tavikdrv-bench.XXXXXX")
[ -n "${TAVIK_BENCH_KEEP:-}" ] && echo "tavikdrv.sh: the sessions are in $work" >&2 || trap 'rm -rf "$work"' EXIT

# ---- The files every session gets.

files=$work/files
mkdir -p "$files"
cp "$build/TAVIK.EXE" "${helpers[@]}" "$files/"
cp "$driver" "$files/TAVIKDRV.COM"
# The table: all 40 keys with the key editor's longest command, 66
# characters, each its own.
pairs=()
for key in $(seq 1 40); do
  command=$(printf 'echo key %02d ' "$key")
  while [ ${#command} -lt 66 ]; do command+=$(printf "\\$(printf %03o $((97 + (key + ${#command}) % 26)))"); done
  pairs+=("$key=$command")
done
record_with "$files/FULL.CFG" "${pairs[@]}" || exit 1
# Keys as BIOS words: 40 letters and Enter; F1 (the first entry) and Alt
# F10 (the 40th), each giving its command and Enter.
keys() { for word in "$@"; do printf "\\$(printf %03o $((word & 255)))\\$(printf %03o $((word >> 8)))"; done; }
letters=()
for i in $(seq 0 39); do letters+=($(((0x1E << 8) | (97 + i % 26)))); done
keys "${letters[@]}" $((0x1C0D)) >"$files/ORD.KEY"
for name in BIOS LINE ALL ALLLINE; do cp "$files/ORD.KEY" "$files/$name.KEY"; done
keys $((59 << 8)) >"$files/FIRST.KEY"
keys $((113 << 8)) >"$files/LAST.KEY"
keys $((59 << 8)) $((0x1C0D)) >"$files/F1CR.KEY"  # with no driver, Enter ends the read
# What the console is given while interrupts are watched: the table's
# sequences as TAVIK -L writes them (TYPE KEYS.ANS would give the same
# bytes), the -R ones, and 60,000 bytes of lines of 80, plain or with
# colour sequences in every line.
sequences_of "$files/FULL.CFG" >"$files/FULL.ANS"
cp "$here/../golden/reset.out" "$files/RESET.ANS"
lines() {
  awk -v colour="$1" 'BEGIN { r = sprintf("%33s", ""); gsub(/ /, "r", r); w = r "w"; gsub(/r/, "w", w)
    for (i = 0; i < 750; i++) if (colour) printf "\033[1;31m%s\033[0m%s\r\n", r, w; else printf "%078d\r\n", i }'
}
lines 1 >"$files/COLOUR.TXT"
lines 0 >"$files/PLAIN.TXT"

# The steps: the driver's session loads it after FREE0.
batch() {
  printf 'LARGEST FREE0\r\n'
  [ "$1" = none ] || printf 'TAVIKDRV\r\n'
  printf 'LARGEST FREE1\r\n'
  printf 'OUTTIME LOAD1 TAVIK.EXE -L FULL -Q\r\nOUTTIME LOAD2 TAVIK.EXE -L FULL -Q\r\n'
  printf 'OUTTIME RESET TAVIK.EXE -R -Q\r\nOUTTIME OUT\r\nOUTTIME LOAD3 TAVIK.EXE -L FULL -Q\r\nKEYTIME ORD\r\n'
  [ "$1" = none ] || printf 'KEYTIME FIRST\r\nKEYTIME LAST\r\n'
  off_steps ""
  # A program that reads the keys through the BIOS, and one that draws its
  # line again after each: beside the driver for DOS reads only, then for
  # all programs (/A).
  printf 'KEYTIME BIOS BIOS\r\nKEYTIME LINE LINE\r\n'
  [ "$1" = none ] || printf 'TAVIKDRV /A\r\nKEYTIME ALL BIOS\r\nKEYTIME ALLLINE LINE\r\n'
  off_steps /A
}
# The stretches with interrupts off, in the order they run (the table
# loaded, removed, ... loaded again before F1): OFFTIME's NAME, what it
# does, the row that shows it, and /A for those that run once the driver
# is for all programs (the session without it runs them at that point).
offs=(
  "TABLE|W FULL.ANS|40 definitions in one 40h write|"
  "RESETS|W RESET.ANS|40 removals in one write|"
  "COLOUR|W COLOUR.TXT|60,000 bytes, colours, one write|"
  "PLAIN|W PLAIN.TXT|60,000 bytes, plain, one write|"
  "LOAD|X TAVIK.EXE -L FULL -Q|TAVIK -L to the console|"
  "COLOUR4|W COLOUR.TXT 4000|4000-byte writes, colours|"
  "PLAIN4|W PLAIN.TXT 4000|4000-byte writes, plain|"
  "KEY|X KEYTIME.COM F1CR|F1 typed at a line read|"
  "BIOSKEY|X KEYTIME.COM F1CR BIOS|F1 typed at a BIOS reader|"
  "ALLKEY|X KEYTIME.COM F1CR BIOS|F1 typed at a BIOS reader, /A|/A"
  "CHECK5|C 5000|check: off for 5,000 cycles|"
  "CHECK50|C 50000|check: off for 50,000 cycles|")
# off_steps MODE: the OFFTIME lines of the stretches that run in MODE.
off_steps() {
  local off name what when
  for off in "${offs[@]}"; do
    IFS='|' read -r name what _ when <<<"$off"
    if [ "$when" = "$1" ]; then printf 'OFFTIME %s %s\r\n' "$name" "$what"; fi
  done
}

timing_conf() { printf '[cpu]\ncore=normal\ncputype=pentium_slow\ncycles=fixed 10000\n'; }

# ---- The sessions.

# dosbox_session NAME none|driver: DOSBox's own DOS, from drive C.
dosbox_session() {
  local dir=$work/$1
  mkdir -p "$dir/c" && cp "$files"/* "$dir/c/" && batch "$2" >"$dir/c/BENCH.BAT"
  {
    printf '[sdl]\noutput=surface\n[dosbox]\nmemsize=4\n'
    timing_conf
    printf '[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[autoexec]\n'
    printf 'mount c "%s"\nc:\ncall BENCH.BAT\nexit\n' "$dir/c"
  } >"$dir/dosbox.conf"
  (cd "$dir" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 600 dosbox -conf dosbox.conf -noconsole \
    >dosbox.log 2>&1)
  ln -s c "$dir/results"
}

# freedos_session NAME none|driver: the FreeDOS kernel, from drive A.
freedos_session() {
  local dir=$work/$1
  mkdir -p "$dir" && batch "$2" >"$dir/bench.bat" && timing_conf >"$dir/timing.conf"
  sh "$runner" -t 600 -c "$dir/timing.conf" "$image" "$dir/run" "$dir/bench.bat" "$files"/* >"$dir/runner.log" 2>&1
  ln -s run/a "$dir/results"
}

hosts=(dosbox)
if [ -f "$runner" ] && [ -f "$image" ] && command -v mcopy >/dev/null; then
  hosts=(freedos dosbox)
else
  echo "tavikdrv.sh: no FreeDOS runs (needs $runner, $image and mtools)" >&2
fi
for host in "${hosts[@]}"; do
  for kind in none driver; do "${host}_session" "$host-$kind" "$kind" & done
done
wait

# ---- The figures.

# dword HOST-KIND NAME [INDEX]: the INDEX-th dword of NAME.TIM, empty when
# it is not there.
dword() {
  local file=$work/$1/results/$2.TIM
  [ -f "$file" ] && od -An -tu4 -j $((${3:-0} * 4)) -N4 "$file" | tr -d ' '
}
# ratio A B: A / B with two decimals, "?" when either is missing.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "?"; else printf "%.2f", a / b }'; }
# key_cost HOST-KIND N: the cycles of the N-th key of the line read (from
# its read to the next one).
key_cost() {
  local file=$work/$1/results/ORD.TIM
  [ -f "$file" ] || return
  od -An -tu4 -j $((8 + ($2 - 1) * 4)) -N8 "$file" | awk '{ print $2 - $1 }'
}
# per_key HOST-KIND [NAME]: the cycles of the whole read of NAME (ORD) over
# the keys read.
per_key() {
  local total
  total=$(dword "$1" "${2:-ORD}") || return
  awk -v t="$total" 'BEGIN { printf "%d", t / 41 }'
}
# read_count HOST-KIND NAME: the characters a line read took.
read_count() {
  local file=$work/$1/results/$2.TIM
  [ -f "$file" ] && od -An -tu2 -j 4 -N2 "$file" | tr -d ' '
}

paths=("40h, 4000 bytes a call" "40h, 80 bytes a call" "40h, 1 byte a call" "09h, 4000-byte strings" "02h" "06h")
cell() { ratio "$(dword "$1-driver" OUT "$2")" "$(dword "$1-none" OUT "$2")"; }
row() { printf '| %-34s |' "$1"; shift; printf ' %-22s |' "$@"; printf '\n'; }

echo "TAVIKDRV's cycles over no driver's: DOSBox 0.74, core=normal, cputype=pentium_slow, cycles=fixed 10000"
echo
titles=() header=()
for host in "${hosts[@]}"; do
  name=$([ "$host" = freedos ] && echo "FreeDOS kernel" || echo "DOSBox's DOS")
  titles+=("$name") header+=("$name, plain" "$name, colour")
done
row "path" "${header[@]}"
row "---" "${header[@]//*/---}"
for i in "${!paths[@]}"; do
  cells=()
  for host in "${hosts[@]}"; do cells+=("$(cell "$host" "$i")" "$(cell "$host" $((i + 6)))"); done
  row "${paths[$i]}" "${cells[@]}"
done
echo
row "keys and tables" "${titles[@]}"
row "---" "${hosts[@]//*/---}"
line() {
  local title=$1 cells=() host
  shift
  for host in "${hosts[@]}"; do cells+=("$("$@" "$host")"); done
  row "$title" "${cells[@]}"
}
typing() { ratio "$(per_key "$1-driver")" "$(per_key "$1-none")"; }
typing_at() { ratio "$(key_cost "$2-driver" "$1")" "$(key_cost "$2-none" "$1")"; }
# bios_typing NAME NONE HOST: the cycles a key of the driver's NAME over
# those of NONE without it.
bios_typing() { ratio "$(per_key "$3-driver" "$1")" "$(per_key "$3-none" "$2")"; }
bios_cycles() { echo "$(per_key "$2-driver" "ALL$1") / $(per_key "$2-none" "${1:-BIOS}")"; }
cycles_a_key() { echo "$(per_key "$1-driver") / $(per_key "$1-none")"; }
entries() { ratio "$(dword "$1-driver" LAST)" "$(dword "$1-driver" FIRST)"; }
one_read() { echo "$(read_count "$1-driver" FIRST) and $(read_count "$1-driver" LAST)"; }
again() { ratio "$(dword "$1-driver" LOAD2)" "$(dword "$1-driver" LOAD1)"; }
reset() { ratio "$(dword "$1-driver" RESET)" "$(dword "$1-driver" LOAD1)"; }
kilo() { awk -v c="$(dword "$1" "$2")" 'BEGIN { if (c == "") print "?"; else printf "%dK", c / 1000 }'; }
loads() { echo "$(kilo "$1-driver" LOAD1) $(kilo "$1-driver" LOAD2) $(kilo "$1-driver" RESET)"; }
resident() { awk -v a="$(dword "$1-driver" FREE0)" -v b="$(dword "$1-driver" FREE1)" 'BEGIN { print a == "" || b == "" ? "?" : a - b }'; }
line "typing, per key (40 keys, Enter)" typing
line "  cycles a key, driver / none" cycles_a_key
line "  the 1st key" typing_at 1
line "  the 40th key" typing_at 40
line "BIOS reader, per key" bios_typing BIOS BIOS
line "  all programs (/A)" bios_typing ALL BIOS
line "  cycles a key, /A / none" bios_cycles ""
line "  drawing its line, /A" bios_typing ALLLINE LINE
line "    cycles a key, /A / none" bios_cycles LINE
line "66 characters: 40th entry / 1st" entries
line "  characters in the one read" one_read
line "loading the table again / first" again
line "-R / first load" reset
line "  cycles: first, again, -R" loads
line "conventional bytes it takes" resident
echo
# stretch HOST-KIND NAME: the longest gap of NAME.TIM less the period.
stretch() {
  local file=$work/$1/results/$2.TIM
  [ -f "$file" ] || { echo "?"; return; }
  od -An -tu4 -N12 "$file" | awk '{ if ($2 == 0) print "?"; else printf "%d", $1 - $2 / 16 }'
}
off_pair() { echo "$(stretch "$2-driver" "$1") / $(stretch "$2-none" "$1")"; }
row "longest off, cycles: driver / none" "${titles[@]}"
row "---" "${hosts[@]//*/---}"
for off in "${offs[@]}"; do
  IFS='|' read -r name _ title _ <<<"$off"
  line "$title" off_pair "$name"
done
status=0
for host in "${hosts[@]}"; do
  for kind in none driver; do
    for name in ORD "${offs[@]%%|*}"; do
      [ -f "$work/$host-$kind/results/$name.TIM" ] || { echo "tavikdrv.sh: $host-$kind did not finish" >&2; status=1; break; }
    done
  done
done
exit $status
