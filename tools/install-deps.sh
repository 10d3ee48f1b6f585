#!/usr/bin/env bash
# Installs the Debian packages that building and testing kerbo need, and any further
# packages named on the command line, when they are not installed yet. apt-get runs
# directly as root and through sudo otherwise; nothing runs when nothing is missing.
#
#   tools/install-deps.sh [PACKAGE...]
set -euo pipefail

packages=(cmake ninja-build g++ libgtest-dev libbenchmark-dev valgrind "$@")

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "install-deps: not a Debian system; install these yourself if missing: ${packages[*]}" >&2
  exit 0
fi

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: ${missing[*]} missing; installing them needs root or sudo" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
