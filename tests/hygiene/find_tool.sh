# find_tool CHECK NAME: sets $tool to NAME-14 or NAME, whichever is on the
# PATH; where neither is, says so and ends the check as skipped (77).
find_tool() {
  for t in "$2-14" "$2"; do
    if command -v "$t" >/dev/null 2>&1; then tool=$t; return; fi
  done
  echo "$1: $2 not found (Debian package $2): skipped"
  exit 77
}
