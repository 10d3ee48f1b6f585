#!/usr/bin/env bash
# Starts run_match.sh's opponent for xboard and notes when it ends unasked:
#   opponent_watch.sh RECORD DEBUG COMMAND [ARGUMENT ...]
# xboard 4.9 does not see an engine die: it waits for a flag to fall, or for an answer to a
# ping forever, or fails on its next write. So when COMMAND ends while xboard still runs and
# before xboard has told it to quit (DEBUG, xboard's -debug file, has no "quit" for it), one
# line goes to RECORD: the games that had ended so far (xboard sent a result for them; a game
# lost before any move ends too, though xboard saves no such game) and how COMMAND ended.
# Nothing is noted when the match is being stopped from outside (SIGTERM) or xboard is gone.
set -u
record=$1 debug=$2
shift 2
# The opponent stays in the run's process group, so that the run's stop reaches whatever of
# it is left, also when it ignores "quit" and SIGTERM. A background job ignores SIGINT and
# SIGQUIT and reads /dev/null: the opponent gets back the dispositions it would have had if
# xboard had started it itself, and xboard's pipe.
( trap - INT QUIT; exec "$@" ) <&0 &
opponent=$!
stopped=
# xboard interrupts a protocol 2 engine with SIGINT; a signal that comes when this shell
# started with it ignored stays ignored, as it would for the opponent itself.
trap 'kill -INT "$opponent" 2>/dev/null' INT
trap 'stopped=1; kill -TERM "$opponent" 2>/dev/null' TERM
while :; do
  wait "$opponent"
  status=$?
  kill -0 "$opponent" 2>/dev/null || break  # a trap, not the end, ended the wait
done
if [ -z "$stopped" ] && kill -0 "$PPID" 2>/dev/null && ! grep -q '^[0-9]* >second: quit' "$debug" 2>/dev/null; then
  if [ "$status" -gt 128 ]; then how="died of signal $(kill -l "$status" 2>/dev/null || echo "$((status - 128))")"
  else how="exited with status $status"
  fi
  ended=$(awk '/^New game \(/ { open = 1 } open && / >(first |second): result / { ++n; open = 0 } END { print n + 0 }' "$debug" 2>/dev/null) || ended=0
  printf '%s %s\n' "$ended" "$how" >>"$record"
fi
exit "$status"
