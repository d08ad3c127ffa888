#!/bin/sh
# source_format SOURCE_DIR: every C++ source of the project (*.cpp and *.h
# under the program's folders, platform/, realmode/, tavikdrv/ and tests/) laid out as
# .clang-format says.  Status 77 (skipped) where clang-format is missing.
# `clang-format -i FILE` applies the layout.
source=${1:?usage: source_format.sh SOURCE_DIR}
. "$(dirname "$0")/find_tool.sh"
find_tool source_format clang-format
cd "$source" || exit 1
files=$(find args base commands console driver keys platform realmode tavik tavikdrv tests -type d -name 'build*' -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
if [ -z "$files" ]; then
  echo "source_format: no sources found under $source"
  exit 1
fi
echo "source_format: $($tool --version), $(echo "$files" | wc -l) files"
# shellcheck disable=SC2086  # one name a line, no blanks in them
if ! $tool --dry-run --Werror $files; then
  echo "source_format: the layout above differs from .clang-format; fix with: $tool -i FILE"
  exit 1
fi
echo "source_format: all laid out as .clang-format says"
