#!/bin/sh
# Installs the build into a fresh prefix, stripped as the README's install
# line does it, and checks what a user then has: the program on its path,
# and a manual page that man finds, that renders without a complaint and
# that mandoc's checker passes.
#   install_test.sh <build-dir> <work-dir>
set -eu
build=$1
prefix=$2/prefix
mkdir -p "$2"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" --strip >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

# The program runs from where it was installed: -r writes the golden reset
# bytes, the F1 sequence first.
[ -x "$prefix/bin/tavik" ] || fail "no bin/tavik under the prefix"
"$prefix/bin/tavik" -r -q </dev/null 2>/dev/null >"$2/reset.out"
first=$(head -c 13 "$2/reset.out" | od -An -c | tr -s ' ')
[ "$first" = " 033 [ 0 ; 5 9 ; 0 ; 5 9 ; p" ] || fail "tavik -r wrote: $first"
cmp "$2/reset.out" "$(dirname "$0")/../golden/reset.out" >&2 || fail "tavik -r wrote other bytes than tests/golden/reset.out"

page=$prefix/share/man/man1/tavik.1
[ -f "$page" ] || fail "no share/man/man1/tavik.1 under the prefix"

if command -v mandoc >/dev/null; then
  mandoc -Tlint "$page" || fail "mandoc -Tlint reported the lines above"
else
  echo "mandoc not installed: the lint step is left out"
fi

# man finds the page by its name under the prefix and renders it cleanly.
command -v man >/dev/null || { echo "man not installed"; exit 77; }
text=$(MANWIDTH=80 MANPAGER=cat man -M "$prefix/share/man" tavik 2>"$2/man.err")
[ ! -s "$2/man.err" ] || { cat "$2/man.err" >&2; fail "man complained"; }
for want in "NAME" "SYNOPSIS" "FILES" "EXIT STATUS" "DIAGNOSTICS" "EXAMPLES" \
            "     -c [file]" "     -d [file]" "     -i [file]" "     -l [file] [-q]" \
            "     -r [-q]" "     -q" "     -?" "Runtime error NNN at SSSS:OOOO." "tavik: name: reason" "MIT License"; do
  printf '%s\n' "$text" | grep -qF -- "$want" || fail "the rendered page lacks: $want"
done
# A macro name printed as a word: a macro where the list or line does not
# parse one (such as inside a .Bl -diag head).
macros='Ar|Bd|Bl|Cm|Dl|Dq|Dv|Ed|El|Em|Er|Ev|Fl|Fn|Ic|Li|Nm|Ns|Oc|Oo|Op|Pa|Pp|Pq|Ql|Sq|Sy|Va|Xr'
printf '%s\n' "$text" | grep -nE "(^|[[:space:]])($macros)([[:space:]]|\$)" >"$2/macros" &&
  { cat "$2/macros" >&2; fail "the rendered page shows macro names as text"; }
echo "installed and rendered: $prefix"
