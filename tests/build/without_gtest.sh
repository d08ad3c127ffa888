#!/bin/sh
# A machine without GoogleTest, as a newcomer's fresh one is: a copy
# configured with GoogleTest hidden passes its configure step, names
# libgtest-dev and the command that installs it, and builds the programs;
# the Linux program shows its help screen, and each DOS program is byte
# for byte the one of this build.  Only tavik and the DOS package (which
# waits for the DOS programs) are built.
#
#   without_gtest.sh SOURCE-DIR WORK-DIR CMAKE BUILD-TYPE THIS-BUILD'S-DOS-PROGRAM...
set -u
source=$1 work=$2 cmake=$3 type=$4
shift 4

fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$work" && mkdir -p "$work" || exit 1
"$cmake" -S "$source" -B "$work/build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_BUILD_TYPE="$type" \
  -DTAVIK_WERROR=ON >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "the configure step failed"; }
grep -q "^  libgtest-dev " "$work/configure.log" || { cat "$work/configure.log"; fail "the configure step does not name libgtest-dev"; }
grep -q "sh tests/setup-debian.sh && cmake --workflow --preset default" "$work/configure.log" ||
  fail "the configure step does not give the command that installs the packages"

"$cmake" --build "$work/build" --target tavik tavik_dos_package -j 2 >"$work/build.log" 2>&1 ||
  { tail -n 30 "$work/build.log"; fail "the programs do not build"; }
"$work/build/tavik" '-?' </dev/null >"$work/help" 2>&1 || fail "tavik '-?' ended with status $?"
grep -q "^Usage:  tavik " "$work/help" || { cat "$work/help"; fail "tavik '-?' shows no help screen"; }
built=tavik
for program in "$@"; do
  name=$(basename "$program")
  cmp "$work/build/$name" "$program" || fail "$name differs from this build's"
  built="$built, $name ($(wc -c <"$program") bytes)"
done
echo "without GoogleTest: configured, and built $built"
