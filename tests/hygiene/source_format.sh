#!/bin/sh
# source_format SOURCE_DIR: every C++ source of the project (*.cpp and *.h
# under the program's folders, platform/ and tests/) laid out as
# .clang-format says.  Status 77 (skipped) where clang-format is missing.
# `clang-format -i FILE` applies the layout.
source=${1:?usage: source_format.sh SOURCE_DIR}
tool=""
for t in clang-format-14 clang-format; do
  if command -v "$t" >/dev/null 2>&1; then tool=$t; break; fi
done
if [ -z "$tool" ]; then
  echo "source_format: clang-format not found (Debian package clang-format): skipped"
  exit 77
fi
cd "$source" || exit 1
files=$(find args commands console driver keys platform tavik tests -type d -name 'build*' -prune -o \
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
