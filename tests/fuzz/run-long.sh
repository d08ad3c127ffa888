#!/usr/bin/env bash
# Fuzzes each target for a while (60 s by default) with the fuzz preset's
# build, starting from the committed seeds.  New inputs gather in
# build/fuzz/fuzz-long/<target>; a crash leaves its input there as
# crash-*, to be fixed and then copied into tests/fuzz/corpus/<target>.
#   tests/fuzz/run-long.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
build=${TAVIK_FUZZ_BUILD:-build/fuzz}
if [ ! -d "$build" ]; then
  cmake --preset fuzz
fi
cmake --build "$build" -j 8 --target tavik_fuzz_all
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$build"/tavik_fuzz_*; do targets+=("${t##*/tavik_fuzz_}"); done
fi
declare -A maxlen=([args]=600 [readline]=300 [config]=4000 [keyloop]=800 [cmdline]=400 [termdecode]=512)
status=0
for t in "${targets[@]}"; do
  work="$build/fuzz-long/$t"
  mkdir -p "$work"
  echo "== $t: $seconds s"
  if ! "$build/tavik_fuzz_$t" "$work" "tests/fuzz/corpus/$t" -max_total_time="$seconds" \
      -max_len="${maxlen[$t]:-1024}" -print_final_stats=1 -artifact_prefix="$work/" 2>"$work.log"; then
    status=1
    echo "   FAILED: see $work.log"
  fi
  grep -E '^stat::number_of_executed_units|^Done|SUMMARY' "$work.log" || true
done
exit $status
