#!/bin/sh
# TAVIK.ZIP unpacked by Info-ZIP's unzip, a tool of its own: exactly the
# files of the FreeDOS layout, the texts as DOS wants them and of this
# version, the LSM's fields and the files it lists, the licence, the
# sources (every file of the tree's list, as the tree holds it, and the
# list itself as MANIFEST), the same bytes when packed once more, and the
# programs byte for byte the files that the DOSBox tests ran.  The tree's
# list is what git tracks where SOURCE-DIR is the top of a git work tree,
# otherwise the MANIFEST of an unpacked SOURCES.ZIP.  Status 77 (skipped)
# where unzip is missing, and, after the other checks, where a part could
# not be compared: no DOSBox test in this build (TESTED is "-"), or a tree
# with no list (no SOURCES.ZIP is then packed).
#
#   package_test.sh TAVIK.ZIP TESTED VERSION WORK-DIR SOURCE-DIR INPUTS CMAKE PROGRAM...
#
# TESTED is the programs the DOSBox tests ran, their paths joined by ":";
# each must be in BIN\ under its own name.
# INPUTS is the build's tavik_package_inputs.cmake; the PROGRAMs are the
# file names that BIN\ must hold.
set -u
zip=$1 tested=$2 version=$3 work=$4 source=$5 inputs=$6 cmake=$7
shift 7

if ! command -v unzip >/dev/null 2>&1; then
  echo "unzip is not installed: the DOS package test is skipped"
  exit 77
fi

failed=0 untested=0
fail() { echo "FAIL: $*"; failed=1; }

rm -rf "$work" && mkdir -p "$work/package" || exit 1
unzip -q "$zip" -d "$work/package" || { echo "FAIL: unzip cannot unpack $zip"; exit 1; }
package=$work/package

# The tree's list of sources, "MODE PATH" lines, as the package should
# carry it; empty when there is none.
if [ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$source" && pwd -P)" ]; then
  git -C "$source" ls-files --stage | sed 's/^[0-7]*\([0-7][0-7][0-7]\) [0-9a-f]* [0-9]*	/\1 /' |
    grep -vx '[0-7]* MANIFEST' >"$work/list"
elif [ -f "$source/MANIFEST" ]; then
  cp "$source/MANIFEST" "$work/list"
else
  : >"$work/list"
fi

# The entries, directories left out.
entries=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)
expected=$({
  echo APPINFO/TAVIK.LSM
  for program in "$@"; do echo "BIN/$program"; done
  echo DOC/TAVIK/LICENSE.TXT
  echo DOC/TAVIK/README.TXT
  echo DOC/TAVIK/TAVIK.TXT
  [ ! -s "$work/list" ] || echo SOURCE/TAVIK/SOURCES.ZIP
} | LC_ALL=C sort)
[ "$entries" = "$expected" ] || fail "entries are '$(echo $entries)', not '$(echo $expected)'"

# Plain ASCII, every line ended by CR LF and at most 79 characters long,
# nothing left unfilled.
texts="APPINFO/TAVIK.LSM DOC/TAVIK/LICENSE.TXT DOC/TAVIK/README.TXT DOC/TAVIK/TAVIK.TXT"
for text in $texts; do
  file=$package/$text
  [ -s "$file" ] || { fail "$text: missing or empty"; continue; }
  [ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$text: does not end with CR LF"
  # The first line of each kind of fault, and how many lines have it.
  LC_ALL=C awk -v name="$text" '
    function bad(kind) { if (!n[kind]++) { first[kind] = NR; kinds++ } }
    !/\r$/ { bad("no CR LF") }
    { sub(/\r$/, "") }
    /[^ -~]/ { bad("not printable ASCII") }
    length($0) > 79 { bad("longer than 79 columns") }
    /@[A-Z_]+@/ { bad("a placeholder left unfilled") }
    END {
      for (kind in n) print "FAIL: " name ":" first[kind] ": " kind " (" n[kind] " lines)"
      exit kinds > 0
    }' "$file" || failed=1
done
for text in DOC/TAVIK/README.TXT DOC/TAVIK/TAVIK.TXT; do
  head -n 1 "$package/$text" | grep -q "^TAVIK $version " || fail "$text does not begin with TAVIK $version"
done

# The LSM: Begin3 to End, each field there, this version, the licence, and
# as the files it lists every other entry of the package, DOS style.
lsm=$(tr -d '\r' <"$package/APPINFO/TAVIK.LSM")
[ "$(printf '%s\n' "$lsm" | head -n 1)" = "Begin3" ] || fail "TAVIK.LSM does not begin with Begin3"
[ "$(printf '%s\n' "$lsm" | tail -n 1)" = "End" ] || fail "TAVIK.LSM does not end with End"
for field in Title Version Entered-date Description Summary Keywords Author Maintained-by \
             Primary-site Alternate-site Original-site Platforms Copying-policy; do
  printf '%s\n' "$lsm" | grep -q "^$field:" || fail "TAVIK.LSM has no $field field"
done
printf '%s\n' "$lsm" | grep -qx "Version: *$version" || fail "TAVIK.LSM is not of version $version"
printf '%s\n' "$lsm" | grep -qx "Copying-policy: *MIT License, Copyright (c) 2026 the tavik developers" ||
  fail "TAVIK.LSM's Copying-policy is not the MIT License of the tavik developers"
listed=$(printf '%s\n' "$lsm" | sed -n 's/^ \{1,\}\([A-Z]*\\[A-Z\\]*\.[A-Z]*\)$/\1/p' | tr '\\' / | LC_ALL=C sort)
others=$(printf '%s\n' "$expected" | grep -vx APPINFO/TAVIK.LSM)
[ "$listed" = "$others" ] || fail "TAVIK.LSM lists '$(echo $listed)', not '$(echo $others)'"

# The licence: the tree's own, MIT, of the year and the developers.
if ! tr -d '\r' <"$package/DOC/TAVIK/LICENSE.TXT" | cmp -s - "$source/LICENSE"; then
  fail "DOC/TAVIK/LICENSE.TXT is not LICENSE"
fi
[ "$(head -n 1 "$source/LICENSE")" = "MIT License" ] || fail "LICENSE is not the MIT License"
grep -qx "Copyright (c) 2026 the tavik developers" "$source/LICENSE" || fail "LICENSE names no copyright of 2026 the tavik developers"

# The sources: MANIFEST, the tree's list, and exactly the files it
# names, each as the tree holds it, scripts still executable, the licence
# among them.
sources=$work/sources
mkdir -p "$sources"
if [ ! -s "$work/list" ]; then
  echo "$source is not the top of a git work tree and has no MANIFEST: no sources to compare"
  untested=1
elif ! unzip -q "$package/SOURCE/TAVIK/SOURCES.ZIP" -d "$sources"; then
  fail "unzip cannot unpack SOURCE/TAVIK/SOURCES.ZIP"
else
  cmp -s "$sources/MANIFEST" "$work/list" || fail "SOURCES.ZIP's MANIFEST is not the tree's list of sources"
  sed 's/^[0-7]* //' "$work/list" >"$work/tracked"
  unzip -Z1 "$package/SOURCE/TAVIK/SOURCES.ZIP" | grep -v '/$' | grep -vx MANIFEST >"$work/in-zip"
  if ! diff "$work/tracked" "$work/in-zip" >"$work/listed"; then
    fail "SOURCES.ZIP does not hold the listed files (< listed only, > in the zip only): $(grep '^[<>]' "$work/listed" | head -n 5 | tr '\n' ' ')"
  fi
  while IFS= read -r path; do
    [ -f "$sources/$path" ] || continue
    cmp -s "$sources/$path" "$source/$path" || echo "$path"
  done <"$work/tracked" >"$work/differ"
  [ ! -s "$work/differ" ] || fail "SOURCES.ZIP differs from the tree in: $(head -n 5 "$work/differ" | tr '\n' ' ')"
  sed -n 's/^755 //p' "$work/list" | while IFS= read -r path; do
    [ -x "$sources/$path" ] || echo "$path"
  done >"$work/not-executable"
  [ ! -s "$work/not-executable" ] || fail "no longer executable in SOURCES.ZIP: $(head -n 5 "$work/not-executable" | tr '\n' ' ')"
  [ -f "$sources/LICENSE" ] || fail "SOURCES.ZIP holds no LICENSE"
fi

# The same inputs give the same bytes, the inner zip included.
if grep -q '^set(ZIPTOOL "")' "$inputs"; then
  echo "zip is not installed: the package is not packed once more"
  untested=1
else
  "$cmake" -DINPUTS="$inputs" -DSTAGE="$work/stage" -DZIP="$work/again.zip" -P "$source/platform/dos/package.cmake" ||
    fail "the package cannot be packed once more"
  cmp -s "$zip" "$work/again.zip" || fail "packed once more, TAVIK.ZIP comes out with other bytes"
fi

# The programs: the very files the DOSBox tests ran.
if [ "$tested" = - ]; then
  echo "no DOSBox test in this build: BIN/ is not compared with tested programs"
  untested=1
else
  rest=$tested
  while [ -n "$rest" ]; do
    file=${rest%%:*}
    [ "$file" = "$rest" ] && rest= || rest=${rest#*:}
    name=$(basename "$file")
    if [ ! -f "$file" ]; then
      fail "no $name from its DOSBox test at $file (did the test run?)"
    elif ! cmp "$package/BIN/$name" "$file"; then
      fail "BIN/$name is not the $name its DOSBox test ran"
    fi
  done
fi

[ $failed -eq 0 ] || exit 1
[ $untested -eq 0 ] || exit 77
echo "TAVIK.ZIP: $(wc -c <"$zip") bytes; layout, texts, LSM, licence, sources, packed the same, programs as tested"
