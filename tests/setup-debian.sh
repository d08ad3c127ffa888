#!/bin/sh
# Installs the Debian packages that the build and every test use, those
# that are missing only, without a question; through sudo when not run as
# root.  The README's test command starts with it:
#   sh tests/setup-debian.sh && cmake --workflow --preset default && ...
set -eu

packages="g++ cmake libgtest-dev tmux dosbox nasm clang libclang-rt-14-dev valgrind
  clang-format clang-tidy mandoc man-db zip unzip mtools"
# Node and npm run DOSBox-X: Debian's only where there is no node at all,
# as Debian's npm cannot go in beside a Node installed by other means.
command -v node >/dev/null 2>&1 || packages="$packages nodejs npm"

# A package removed with its configuration files left behind is known to
# dpkg but not installed: only the status "install ok installed" counts.
missing=""
for p in $packages; do
  status=$(dpkg-query -W -f '${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing="$missing $p"
done
if [ -z "$missing" ]; then
  echo "setup-debian: every package the tests use is installed"
  exit 0
fi

as_root=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "setup-debian: run as root, or install sudo, to install:$missing" >&2; exit 1; }
  as_root=sudo
fi
echo "setup-debian: installing$missing"
# shellcheck disable=SC2086  # one word a package
$as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
