#!/bin/sh
# TAVIK.ZIP unpacked by Info-ZIP's unzip, a tool of its own: exactly the
# four files of the FreeDOS layout, the texts as DOS wants them, the LSM's
# fields with this version, and the program byte for byte the TAVIK.EXE
# that the DOSBox test ran.  Status 77 (skipped) where unzip is missing,
# and, after the other checks, where dosbox is missing.
#
#   package_test.sh TAVIK.ZIP TESTED-TAVIK.EXE VERSION WORK-DIR
set -u
zip=$1 tested=$2 version=$3 work=$4

if ! command -v unzip >/dev/null 2>&1; then
  echo "unzip is not installed: the DOS package test is skipped"
  exit 77
fi

failed=0
fail() { echo "FAIL: $*"; failed=1; }

rm -rf "$work" && mkdir -p "$work" || exit 1
unzip -q "$zip" -d "$work" || { echo "FAIL: unzip cannot unpack $zip"; exit 1; }

# The entries, directories left out.
entries=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort | tr '\n' ' ')
expected="APPINFO/TAVIK.LSM BIN/TAVIK.EXE BIN/TAVIKDRV.COM DOC/TAVIK/TAVIK.TXT "
[ "$entries" = "$expected" ] || fail "entries are '$entries', not '$expected'"

# Plain ASCII, every line ended by CR LF and at most 79 characters long.
for text in APPINFO/TAVIK.LSM DOC/TAVIK/TAVIK.TXT; do
  file=$work/$text
  [ -s "$file" ] || { fail "$text: missing or empty"; continue; }
  [ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$text: does not end with CR LF"
  # The first line of each kind of fault, and how many lines have it.
  LC_ALL=C awk -v name="$text" '
    function bad(kind) { if (!n[kind]++) { first[kind] = NR; kinds++ } }
    !/\r$/ { bad("no CR LF") }
    { sub(/\r$/, "") }
    /[^ -~]/ { bad("not printable ASCII") }
    length($0) > 79 { bad("longer than 79 columns") }
    END {
      for (kind in n) print "FAIL: " name ":" first[kind] ": " kind " (" n[kind] " lines)"
      exit kinds > 0
    }' "$file" || failed=1
done

# The LSM: Begin3 to End, each field there, this version.
lsm=$(tr -d '\r' <"$work/APPINFO/TAVIK.LSM")
[ "$(printf '%s\n' "$lsm" | head -n 1)" = "Begin3" ] || fail "TAVIK.LSM does not begin with Begin3"
[ "$(printf '%s\n' "$lsm" | tail -n 1)" = "End" ] || fail "TAVIK.LSM does not end with End"
for field in Title Version Entered-date Description Summary Keywords Author Maintained-by \
             Primary-site Alternate-site Original-site Platforms Copying-policy; do
  printf '%s\n' "$lsm" | grep -q "^$field:" || fail "TAVIK.LSM has no $field field"
done
printf '%s\n' "$lsm" | grep -qx "Version: *$version" || fail "TAVIK.LSM is not of version $version"

# The program: the very file the DOSBox test ran.  Without dosbox that
# test is skipped, and so is this comparison.
untested=0
if ! command -v dosbox >/dev/null 2>&1; then
  echo "dosbox is not installed: BIN/TAVIK.EXE is not compared with a tested TAVIK.EXE"
  untested=1
elif [ ! -f "$tested" ]; then
  fail "no TAVIK.EXE from the DOSBox test at $tested (did dos_end_to_end run?)"
elif ! cmp "$work/BIN/TAVIK.EXE" "$tested"; then
  fail "BIN/TAVIK.EXE is not the TAVIK.EXE the DOSBox test ran"
fi

[ $failed -eq 0 ] || exit 1
[ $untested -eq 0 ] || exit 77
echo "TAVIK.ZIP: $(wc -c <"$zip") bytes; layout, texts, LSM and TAVIK.EXE as tested"
