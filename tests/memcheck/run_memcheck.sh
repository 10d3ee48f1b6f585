#!/usr/bin/env bash
# Runs kerbo under valgrind's memcheck through a short session: the handshake, a search to
# depth 6 after 1. e4, then "quit" once "bestmove" has come. Fails on any memory error, on a
# leak, or when the session does not end cleanly.
#   tests/memcheck/run_memcheck.sh [KERBO]     (default build/release/kerbo)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
kerbo=${1:-$root/build/release/kerbo}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

coproc engine { valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect,possible \
  --errors-for-leak-kinds=definite,indirect,possible --log-file="$log" "$kerbo"; }
out=${engine[0]}
in=${engine[1]}
pid=$engine_PID

# Waits up to 120 s (valgrind is slow) for a line starting with the text.
expect_line() {
  local line
  while IFS= read -r -t 120 line <&"$out"; do
    case $line in "$1"*) return 0 ;; esac
  done
  echo "memcheck: no \"$1\" line" >&2
  return 1
}

ok=1
echo uci >&"$in"
expect_line uciok || ok=0
printf 'position startpos moves e2e4\ngo depth 6\n' >&"$in"
expect_line bestmove || ok=0
echo quit >&"$in"
status=0
wait "$pid" || status=$?
if [ -s "$log" ]; then cat "$log" >&2; fi
if [ $ok -ne 1 ] || [ $status -ne 0 ]; then
  echo "memcheck: FAILED (exit status $status)" >&2
  exit 1
fi
echo "memcheck: no error, no leak"
