#!/bin/sh
# tavik.sh [ARGUMENT...]: runs TAVIK.EXE, as built, under DOSBox-X (the
# WebAssembly build of the npm package "emulators", in Node), with
# TAVIKDRV loaded before it, and shows the screen it leaves: TAVIK -? when
# no argument is given.  The drive C: holds the two programs alone, and
# nothing types at TAVIK's questions: give a command that ends by itself,
# as -? does (-c and -i would wait for keys until run.js gives up).  The
# package goes into the build folder (npm ci from the committed lock) the
# first time.  TAVIK_BUILD is the build folder, build/default by default.
# The status is 1, with a line that says why, when the emulator cannot
# run it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${TAVIK_BUILD:-$here/../../build/default}
[ $# -gt 0 ] || set -- '-?'
for file in TAVIK.EXE TAVIKDRV.COM SCREEN.COM; do
  if [ ! -f "$build/$file" ]; then
    echo "tavik.sh: no $file in $build: build the programs first" >&2
    exit 1
  fi
done

packages=$build/dosboxx
if [ ! -d "$packages/node_modules/emulators" ]; then
  mkdir -p "$packages"
  cp "$here/package.json" "$here/package-lock.json" "$packages/"
  (cd "$packages" && npm ci --no-audit --no-fund --loglevel=error) >&2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/c"
cp "$build/TAVIK.EXE" "$build/TAVIKDRV.COM" "$build/SCREEN.COM" "$work/c/"
# The shell echoes no line after ECHO OFF, and shows no prompt.
printf '%s\r\n' '[dosbox]' 'startbanner=false' '[dos]' 'ansi.sys=true' '[autoexec]' 'mount c .' 'c:' \
  '@echo off' 'cls' 'TAVIKDRV' "TAVIK $*" 'SCREEN >SCREEN.TXT' 'echo.>READY' > "$work/dosbox.conf"
echo "wait READY" > "$work/steps"
if ! NODE_PATH=$packages/node_modules node "$here/run.js" "$work" > "$work/run.log" 2>&1; then
  cat "$work/run.log" >&2
  exit 1
fi
# The screen's rows, up to the last that shows anything, from code page 437.
tr -d '\r' < "$work/c/SCREEN.TXT" | awk 'NF { for (; blank > 0; blank--) print ""; print; next } { blank++ }' |
  iconv -f CP437 -t UTF-8
