#!/bin/sh
# The DOS programs as COMMIT of this repository built them, for the DOS
# suites to run beside the programs of this build: the commit's files from
# git into WORK, configured without the tests, and TAVIK.EXE and
# TAVIKDRV.COM alone made and copied into OUT.  A few seconds.
#   tavik_at.sh SOURCE-DIR COMMIT WORK CMAKE OUT
set -u
source=$1 commit=$2 work=$3 cmake=$4 out=$5
rm -rf "$work" && mkdir -p "$work/src" "$out" || exit 1
git -C "$source" archive "$commit" | tar -x -C "$work/src" || { echo "tavik_at.sh: no $commit in $source" >&2; exit 1; }
"$cmake" -S "$work/src" -B "$work/build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$work/configure.log" 2>&1 &&
  "$cmake" --build "$work/build" --target tavik_dos tavikdrv_dos >"$work/build.log" 2>&1 ||
  { tail -n 20 "$work/configure.log" "$work/build.log" >&2; exit 1; }
cp "$work/build/TAVIK.EXE" "$work/build/TAVIKDRV.COM" "$out/"
