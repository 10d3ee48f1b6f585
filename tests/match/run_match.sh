#!/usr/bin/env bash
# Plays kerbo against other engines under a real chess interface: xboard (headless under
# Xvfb) in match mode, with pondering on. A UCI program talks to xboard through polyglot; an
# xboard program (kerbo509, kerbo506, kerbo503, kerbo501, kerbo427: those that print their
# build name when started without a word) is started by xboard itself with its "xboard"
# argument, in a folder of its own with a Kerbo.ini, speaking protocol version 1.
#   tests/match/run_match.sh GAMES [OPPONENT ...]     opponents: fairymax phalanx toga2
# GAMES games per opponent, colours alternating. Environment: ENGINE (the program, default
# build/release/kerbo; KERBO is its older name), TC (xboard -tc, default 0:20), INC (seconds, default 0), MPS (moves
# per TC period for a classical control; then INC is not used), OUT (folder for the PGN
# files and logs, default build/match), PONDER (0 to play without pondering), FEN (a position
# every game starts from, such as one with Black to move, instead of the normal start).
# Every game must end by mate, a draw rule or resignation (or the interface's adjudication
# of one): an illegal move, a crash, a hang or a loss on time by kerbo fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
games=${1:?usage: run_match.sh GAMES [OPPONENT ...]}
shift
opponents=("$@")
[ ${#opponents[@]} -gt 0 ] || opponents=(fairymax phalanx toga2)
kerbo=$(realpath "${ENGINE:-${KERBO:-$root/build/release/kerbo}}")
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
[ -x "$kerbo" ] || { echo "no kerbo program at $kerbo" >&2; exit 2; }
ponder=(-ponder)
[ "${PONDER:-1}" = 0 ] && ponder=(-xponder)
fen=${FEN:-}
# An xboard program answers an empty command line with its build name.
kerbo_name=$("$kerbo" </dev/null 2>/dev/null | head -n 1 || true)
if [[ $kerbo_name =~ ^Kerbo[0-9]{3}$ ]]; then protocol=xboard; else protocol=uci; kerbo_name=Kerbo; fi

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
  # A match from a set position keeps its files beside those of the normal start.
  name=$(basename "$kerbo")-$opponent${fen:+-fen}
  pgn=$out/$name.pgn
  work=$out/$name.work
  rm -rf "$pgn" "$work" && mkdir -p "$work"
  echo "match: $kerbo_name vs $opponent, $games games at $clock_text${fen:+ from $fen}"
  if [ $protocol = xboard ]; then
    # The program in its own folder, where it reads Kerbo.ini and writes Kerbo.log; it
    # resigns and claims its draws itself.
    mkdir -p "$work/kerbo"
    printf 'SIZE_HT=16\nENABLE_RESIGN=TRUE\nENABLE_BOOK=TRUE\nLOG=TRUE\n' >"$work/kerbo/Kerbo.ini"
    first=(-fcp "$kerbo xboard" -fd "$work/kerbo" -firstProtocolVersion 1 -fn "$kerbo_name")
  else
    # Polyglot resigns for kerbo when it is lost; CanPonder lets it ponder although kerbo
    # announces no Ponder option.
    first=(-fcp "$games_dir/polyglot -noini -ec $kerbo -log true -lf $work/polyglot.log -pg CanPonder=true -pg Resign=true -pg ResignMoves=3 -pg ResignScore=900"
      -fd "$work")
  fi
  start=()
  if [ -n "$fen" ]; then
    printf '%s\n' "$fen" >"$work/start.fen"
    start=(-lpf "$work/start.fen" -lpi 1)
  fi
  status=0
  (cd "$work" && timeout --kill-after=10 "$limit" xvfb-run -a -s "-screen 0 1024x768x24" \
    "$games_dir/xboard" -settingsFile /dev/null -saveSettingsOnExit false -soundProgram "" \
      -popupExitMessage false -popupMoveErrors false \
      "${first[@]}" -scp "${second[0]}" -sd "$work" "${start[@]}" \
      -matchGames "$games" "${clock[@]}" "${ponder[@]}" -autoCallFlag true \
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
  awk -v games="$games" -v opponent="$opponent" -v kerbo="$kerbo_name" -f "$root/tests/match/match_result.awk" "$pgn" || failed=1
  [ $status -eq 0 ] || failed=1
done
exit $failed
