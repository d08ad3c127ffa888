#!/bin/sh
# source_tidy SOURCE_DIR BUILD_DIR [CMAKE]: clang-tidy, with the checks of
# .clang-tidy, over the C++ sources of the project: the core, platform/
# (dos, host, sim), tavikdrv/ and the fuzz targets with every check, then the
# GoogleTest programs with every check but the analyser, which would take
# minutes a file there (TAVIK_TIDY_GTEST=full: with it too; =0: not at
# all).  Two files at a time (TAVIK_TIDY_JOBS).  Headers are checked where
# the sources include them.  Needs the build's compile_commands.json; status 77 (skipped)
# where clang-tidy is missing.
source=${1:?usage: source_tidy.sh SOURCE_DIR BUILD_DIR [CMAKE]}
build=${2:?usage: source_tidy.sh SOURCE_DIR BUILD_DIR [CMAKE]}
cmake=${3:-cmake}
source=$(cd "$source" && pwd) || exit 1
build=$(cd "$build" && pwd) || exit 1
jobs=${TAVIK_TIDY_JOBS:-2}
. "$(dirname "$0")/find_tool.sh"
find_tool source_tidy clang-tidy
if [ ! -f "$build/compile_commands.json" ]; then
  echo "source_tidy: no $build/compile_commands.json: configure with a preset or -DCMAKE_EXPORT_COMPILE_COMMANDS=ON"
  exit 77
fi
work=$build/source_tidy
mkdir -p "$work" || exit 1
"$cmake" -DIN="$build/compile_commands.json" -DOUT="$work" -DSOURCE="$source" \
  -P "$source/tests/hygiene/tidy_database.cmake" || exit 1
if [ ! -s "$work/files" ]; then
  echo "source_tidy: no sources found under $source"
  exit 1
fi
echo "source_tidy: $($tool --version | grep -i version), $(wc -l <"$work/files") + $(wc -l <"$work/test_files") files, $jobs at a time"
# tidy_each LIST [OPTION]: clang-tidy over the files of LIST.  Each file's
# findings are printed whole, after it, so that two running side by side
# do not mix.
tidy_each() {
  xargs -P "$jobs" -I '{}' sh -c 'set -f; out=$("$0" -p "$1" --quiet $2 "$3" 2>&1) || { printf "%s\n" "$out"; exit 1; }' \
    "$tool" "$work" "${2:-}" '{}' <"$1"
}
status=0
tidy_each "$work/files" || status=1
case ${TAVIK_TIDY_GTEST:-light} in
  0) ;;
  full) tidy_each "$work/test_files" || status=1 ;;
  *) tidy_each "$work/test_files" "--checks=-clang-analyzer-*" || status=1 ;;
esac
if [ $status -ne 0 ]; then
  echo "source_tidy: findings above (.clang-tidy lists the checks and why some are off)"
  exit 1
fi
echo "source_tidy: no findings"
