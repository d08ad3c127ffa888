#!/bin/sh
# The sources that TAVIK.ZIP ships, SOURCE/TAVIK/SOURCES.ZIP, unpacked into
# a fresh folder, outside any git work tree of their own, then configured,
# built and tested as the README says: the default preset, every program
# and test built, and every test run but these: source_tidy, the static
# analyser over the very files this build's own source_tidy reads (minutes
# of it); the DOSBox-X cases, which would fetch their npm package once
# more to run programs that are byte for byte this build's (see the
# package check below); and this test itself.  The FreeDOS floppy, which
# the unpacked tree does not find beside it, leaves its FreeDOS runs out,
# as its configure step says.  So the unpacked tree's dos_package proves
# the package it makes from its MANIFEST, its DOSBox tests run the
# programs it built, and the rest of the suite passes as here.  Where zip
# packs both, the package that the unpacked tree makes is byte for byte
# this build's TAVIK.ZIP.  Status 77 (skipped) where unzip is missing or
# the package carries no sources.
#
#   shipped.sh TAVIK.ZIP WORK-DIR CMAKE CTEST ZIP-TOOL-OR-EMPTY
set -u
zip=$1 work=$2 cmake=$3 ctest=$4 ziptool=$5

fail() { echo "FAIL: $*"; exit 1; }

command -v unzip >/dev/null 2>&1 || { echo "unzip is not installed: the shipped sources are not tried"; exit 77; }
unzip -Z1 "$zip" | grep -qx SOURCE/TAVIK/SOURCES.ZIP ||
  { echo "$zip carries no SOURCE/TAVIK/SOURCES.ZIP (no git and no MANIFEST here): nothing to try"; exit 77; }

rm -rf "$work" && mkdir -p "$work/package" "$work/src" || exit 1
unzip -q "$zip" -d "$work/package" || fail "unzip cannot unpack $zip"
unzip -q "$work/package/SOURCE/TAVIK/SOURCES.ZIP" -d "$work/src" || fail "unzip cannot unpack SOURCES.ZIP"
# A folder below the tree, so that a log leaves it as it was shipped.
log=$work/log
mkdir "$log"

cd "$work/src" || exit 1
"$cmake" --preset default >"$log/configure" 2>&1 || { tail -n 30 "$log/configure"; fail "the configure step failed"; }
"$cmake" --build --preset default >"$log/build" 2>&1 || { tail -n 30 "$log/build"; fail "the build failed"; }
"$ctest" --preset default -E '^(source_tidy|shipped_sources|dosboxx_install|dosboxx\..*)$' >"$log/test" 2>&1 ||
  { grep -A 40 'tests passed' "$log/test"; fail "the unpacked tree fails its own tests"; }
grep 'tests passed' "$log/test"
if ! grep -Eq ' dos_package \.+ +Passed' "$log/test"; then
  sed -n '/did not run/,$p' "$log/test"
  echo "the unpacked tree's dos_package was skipped: its package is not proved"
  exit 77
fi

if [ -n "$ziptool" ]; then
  cmp "$work/src/build/default/TAVIK.ZIP" "$zip" || fail "the unpacked tree packs another TAVIK.ZIP"
  echo "the unpacked tree packs the same TAVIK.ZIP"
fi
echo "the shipped sources configure, build and pass their tests in $work/src"
