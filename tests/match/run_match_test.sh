#!/usr/bin/env bash
# run_match.sh's judgement of real xboard matches in which a stand-in dies: an opponent that
# dies costs the game, which is played again, and never the run; kerbo dying fails the run
# and is never played again.
#   run_match_test.sh CASE KERBO509 OUT
# CASE: OpponentDiesAtItsFirstMove, OpponentDiesAtItsStart, OpponentDiesBetweenGames,
# OpponentKeepsFailing or KerboDies; KERBO509 the xboard program that plays; OUT a folder of
# the build for the match's files.
set -u
case_name=$1 kerbo=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out" && mkdir -p "$out" || exit 1
log=$out/run_match.txt

fail() {
  echo "FAILED: $*"
  exit 1
}

# play GAMES OPPONENT [PROGRAM]: GAMES games of PROGRAM (KERBO509 if none is named) against
# OPPONENT from a mate in two for White, which either side gives in seconds; sets STATUS.
play() {
  ENGINE=${3:-$kerbo} OUT=$out TC=0:05 FEN='k7/8/2K5/8/8/8/8/7R w - - 0 1' TRIES=3 \
    "$here/run_match.sh" "$1" "$2" >"$log" 2>&1
  status=$?
  cat "$log"
  work=$(echo "$out"/*.work)
}

says() { grep -qE -- "$1" "$log" || fail "run_match.sh did not say /$1/"; }
does_not_say() { ! grep -qE -- "$1" "$log" || fail "run_match.sh said /$1/"; }
# The xboard runs the match took: xboard.out, then xboard.2.out and so on.
runs() {
  local n=0 file
  for file in "$work"/xboard.out "$work"/xboard.[0-9]*.out; do [ ! -e "$file" ] || n=$((n + 1)); done
  echo "$n"
}

case $case_name in
  OpponentDies*)
    # The stand-in's first start dies at the point named; the game it died in is played again
    # in a new xboard, by fairymax, and then the match goes on to its end. Its games keep
    # their numbers and Kerbo's colours (White in the odd ones).
    case $case_name in
      OpponentDiesAtItsFirstMove) games=1 dies='move 1' at=1 ;;
      OpponentDiesAtItsStart) games=1 dies='start' at=1 ;;
      OpponentDiesBetweenGames) games=2 dies='game 2' at=2 ;;
      *) fail "no case $case_name" ;;
    esac
    play "$games" "$here/dying_opponent.sh $dies"
    [ "$status" -eq 0 ] || fail "the run failed (status $status) for the opponent's crash"
    says "^  game $at: dying_opponent.sh died of signal SEGV, try 1 of 3; the game is played again$"
    does_not_say 'FAULT|kept failing'
    says "^Kerbo509 vs dying_opponent.sh: .* of $games, "
    [ "$(runs)" -eq 2 ] || fail "$(runs) xboard runs instead of 2"
    rounds=$(awk '/^\[Round "/ { round = $2 } /^\[White "/ { print round, $2 }' "$out"/*-fen.pgn | tr -d '"]' | tr '\n' ' ')
    expected='1 Kerbo509 '
    [ "$games" -eq 1 ] || expected='1 Kerbo509 2 Fairy-Max '
    [ "$rounds" = "$expected" ] || fail "the match's games (round, White) are '$rounds', not '$expected'"
    ;;
  OpponentKeepsFailing)
    # Dying at its first move on every start, the opponent gets its three tries at the first
    # game, and then the match ends without a game and without a fault.
    play 1 "$here/dying_opponent.sh move 1 always"
    [ "$status" -eq 0 ] || fail "the run failed (status $status) for the opponent's crashes"
    says '^  dying_opponent.sh kept failing: it died of signal SEGV in game 1, try 3 of 3; '
    does_not_say 'FAULT|^Kerbo509 vs'
    [ "$(runs)" -eq 3 ] || fail "$(runs) xboard runs instead of 3"
    ;;
  KerboDies)
    # Kerbo dies at its first move against a sound fairymax: the run fails, with no replay.
    play 1 fairymax "$here/dying_kerbo.sh"
    [ "$status" -eq 1 ] || fail "the run ended with status $status, not 1, when kerbo died"
    says 'FAULT'
    does_not_say 'played again|kept failing'
    [ "$(runs)" -eq 1 ] || fail "$(runs) xboard runs instead of 1"
    ;;
  *) fail "no case $case_name" ;;
esac
echo "passed: $case_name"
