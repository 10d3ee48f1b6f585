#!/usr/bin/env bash
# Plays a Kerbo program against other engines under a real chess interface: xboard
# (headless under Xvfb) in match mode, talking to the program through polyglot, with
# pondering on.
#   tests/match/run_match.sh GAMES [OPPONENT ...]     opponents: fairymax phalanx toga2
# GAMES games per opponent, colours alternating. Environment: ENGINE (the UCI program,
# default build/release/kerbo; any of the UCI programs, e.g. build/release/kerbo5.12;
# KERBO is the older name of it), TC (xboard -tc, default 0:20), INC (seconds, default
# 0), MPS (moves per TC period for a classical control; then INC is not used), OUT (folder
# for the PGN files and logs, default build/match; each program's files are named by it).
# Every game must end by mate, a draw rule or resignation (or the interface's adjudication
# of one): an illegal move, a crash, a hang or a loss on time by the program fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
games=${1:?usage: run_match.sh GAMES [OPPONENT ...]}
shift
opponents=("$@")
[ ${#opponents[@]} -gt 0 ] || opponents=(fairymax phalanx toga2)
kerbo=$(realpath "${ENGINE:-${KERBO:-$root/build/release/kerbo}}")
name=$(basename "$kerbo")
tc=${TC:-0:20}
inc=${INC:-0}
mps=${MPS:-}
if [ -n "$mps" ]; then
  clock=(-mps "$mps" -tc "$tc"); inc=0; clock_text="$mps moves in $tc"
else
  clock=(-tc "$tc" -inc "$inc"); clock_text="$tc+$inc"
fi
out=$(mkdir -p "${OUT:-$root/build/match}" && cd "${OUT:-$root/build/match}" && pwd)
games_dir=/usr/games
[ -x "$kerbo" ] || { echo "no program at $kerbo" >&2; exit 2; }

# The seconds a match may take before it counts as hung: every game at full length, twice.
tc_seconds=$(awk -v tc="$tc" 'BEGIN { n = split(tc, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }')
# A classical control gives its time again every MPS moves: count periods for 150 moves.
limit=$(awk -v g="$games" -v t="$tc_seconds" -v i="$inc" -v m="${mps:-0}" \
  'BEGIN { if (m > 0 && m < 150) t = t * int((150 + m - 1) / m); printf "%d", g * 2 * (2 * t + 300 * i + 30) + 60 }')

failed=0
for opponent in "${opponents[@]}"; do
  case $opponent in
    fairymax) second=("$games_dir/fairymax") ;;
    phalanx) second=("$games_dir/phalanx") ;;
    toga2) second=("$games_dir/polyglot -noini -ec $games_dir/toga2") ;;
    *) echo "unknown opponent $opponent" >&2; exit 2 ;;
  esac
  # The current program keeps the names it always had.
  prefix=$([ "$name" = kerbo ] && echo "" || echo "$name-")
  pgn=$out/$prefix$opponent.pgn
  work=$out/$prefix$opponent.work
  rm -rf "$pgn" "$work" && mkdir -p "$work"
  echo "match: $name vs $opponent, $games games at $clock_text"
  # Polyglot resigns for the program when it is lost; CanPonder lets it ponder although
  # no Kerbo program announces a Ponder option.
  status=0
  (cd "$work" && timeout --kill-after=10 "$limit" xvfb-run -a -s "-screen 0 1024x768x24" \
    "$games_dir/xboard" -settingsFile /dev/null -saveSettingsOnExit false -soundProgram "" \
      -popupExitMessage false -popupMoveErrors false \
      -fcp "$games_dir/polyglot -noini -ec $kerbo -log true -lf $work/polyglot.log -pg CanPonder=true -pg Resign=true -pg ResignMoves=3 -pg ResignScore=900" \
      -fd "$work" -scp "${second[0]}" -sd "$work" \
      -matchGames "$games" "${clock[@]}" -ponder -autoCallFlag true \
      -testClaims true -checkMates true -materialDraws true -trivialDraws true \
      -ruleMoves 51 -repeatsToDraw 3 \
      -saveGameFile "$pgn" -debug -nameOfDebugFile "$work/xboard.debug" \
      >"$work/xboard.out" 2>&1) || status=$?
  if [ $status -eq 124 ] || [ $status -eq 137 ]; then
    echo "  FAULT the match hung: stopped after $limit s" >&2
  elif [ $status -ne 0 ]; then
    echo "  FAULT xboard ended with status $status; see $work" >&2
  fi
  if [ ! -s "$pgn" ]; then
    echo "no games saved; see $work" >&2
    failed=1
    continue
  fi
  awk -v games="$games" -v opponent="$opponent" -v engine="$name" -f "$root/tests/match/match_result.awk" "$pgn" || failed=1
  [ $status -eq 0 ] || failed=1
done
exit $failed
