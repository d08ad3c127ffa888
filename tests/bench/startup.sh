#!/usr/bin/env bash
# Instructions that `tavik -r >/dev/null` costs beside /bin/true, counted by
# callgrind (the same count from run to run, whatever else the machine does).
# Usage: tests/bench/startup.sh [path/to/tavik]
set -euo pipefail
tavik=${1:-build/default/tavik}
count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" </dev/null >/dev/null 2>"$log"
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$log"
}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
base=$(count /bin/true)
ours_only=$(count "$tavik" -r)
echo "/bin/true:      $base instructions"
echo "tavik -r:       $ours_only instructions"
awk -v a="$ours_only" -v b="$base" 'BEGIN { printf "ratio:          %.2f (goal: at most 1.30)\n", a / b }'
