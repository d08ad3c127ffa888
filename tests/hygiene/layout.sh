#!/bin/sh
# layout.sh SOURCE_DIR: the folders stack.  Each quoted #include of a
# source under the stack's folders names a folder the file may include:
#   base -> platform -> args, console -> keys -> driver -> commands -> tavik
# a folder includes itself and the folders before it in this order (args
# and console stand side by side and include neither the other).  A
# platform backend (platform/dos, host, sim) includes itself, platform/
# and base/, never another backend.  tavikdrv/ includes itself and base/;
# tavikdrv/dos/ includes tavikdrv/ and base/; nothing of the tavik stack
# includes tavikdrv/.  realmode/, the real-mode pieces of both DOS
# programs, includes itself and base/, and only platform/dos/ and
# tavikdrv/dos/ include it.  tests/ and docs/ may include anything.
source=${1:?usage: layout.sh SOURCE_DIR}
cd "$source" || exit 1

# rank FOLDER: the folder's place in the stack, or nothing.
rank() {
  case $1 in
    base) echo 0 ;; platform) echo 1 ;; args | console) echo 2 ;; keys) echo 3 ;;
    driver) echo 4 ;; commands) echo 5 ;; tavik) echo 6 ;;
  esac
}

# where PATH: the folder that decides what a file at PATH may include: the
# top folder, or platform/BACKEND and tavikdrv/dos.
where() {
  case $1 in
    platform/*/* | tavikdrv/dos/*) echo "${1%/*}" ;;
    */*) echo "${1%%/*}" ;;
    *) echo . ;;
  esac
}

# allowed FROM TO: whether a file in folder FROM may include one in TO.
allowed() {
  [ "$1" = "$2" ] && return 0
  case $1 in
    tavikdrv | realmode) [ "$2" = base ] ;;
    tavikdrv/dos) [ "$2" = tavikdrv ] || [ "$2" = realmode ] || [ "$2" = base ] ;;
    platform/dos) [ "$2" = platform ] || [ "$2" = realmode ] || [ "$2" = base ] ;;
    platform/*) [ "$2" = platform ] || [ "$2" = base ] ;;
    *)
      below=$(rank "$2") above=$(rank "$1")
      [ -n "$below" ] && [ -n "$above" ] && [ "$below" -lt "$above" ]
      ;;
  esac
}

status=0
checked=0
for file in $(find base realmode platform args console keys driver commands tavik tavikdrv \
  -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' -o -name '*.S' \) 2>/dev/null | sort); do
  checked=$((checked + 1))
  from=$(where "$file")
  grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
    sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1 \2/' >"${TMPDIR:-/tmp}/layout.$$"
  while read -r line included; do
    case $included in
      */*) ;;
      *) included=$(dirname "$file")/$included ;;  # beside the file
    esac
    case $included in
      ../* | */../*)
        echo "$file:$line: includes \"$included\": name the folder from the source root, without .."
        status=1
        continue
        ;;
    esac
    to=$(where "$included")
    if ! allowed "$from" "$to"; then
      echo "$file:$line: includes \"$included\": $from/ may not include $to/"
      status=1
    fi
  done <"${TMPDIR:-/tmp}/layout.$$"
done
rm -f "${TMPDIR:-/tmp}/layout.$$"
if [ "$checked" = 0 ]; then
  echo "layout: no sources found under $source"
  exit 1
fi
[ $status = 0 ] && echo "layout: $checked files, every include goes down the stack"
exit $status
