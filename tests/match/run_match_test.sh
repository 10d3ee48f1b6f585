#!/usr/bin/env bash
# run_match.sh's judgement of real xboard matches in which a stand-in fails: an opponent that
# dies costs the game, which is played again, and never the run; an opponent that loses
# before any move (a game xboard does not save) loses that game, and kerbo doing so fails the
# run; kerbo dying fails the run and is never played again. An opponent that is a Kerbo too is
# told from kerbo by its seat, not its name. No process of a stand-in outlives the run.
#   run_match_test.sh CASE KERBO509
# CASE: OpponentDiesAtItsFirstMove, OpponentDiesAtItsStart, OpponentDiesBetweenGames,
# OpponentKeepsFailing, KerboDies, OpponentNeverMovesWithBlackToMove,
# OpponentNeverMovesAsWhite, OpponentMovesIllegallyAtOnce, OpponentIgnoresQuit,
# KerboNeverMoves, KerboMovesIllegallyAtOnce, OpponentCalledKerboMovesIllegally,
# OpponentCalledKerboDiesBetweenGames, KerboMovesIllegallyAgainstOneCalledKerbo,
# OpponentMovesIllegallyAgainstBareKing, OpponentCallsAMoveIllegalAgainstBareKing or
# KerboMovesIllegallyAgainstBareKing; KERBO509 the xboard program that plays. The match's
# files lie in a folder of the test's own under TMPDIR, removed when it ends.
set -u
case_name=$1 kerbo=$2
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d "${TMPDIR:-/tmp}/run_match_test.XXXXXX") || exit 1
trap 'rm -rf "$out"' EXIT
log=$out/run_match.txt

# The processes of the stand-in opponent's starts that are still alive (a zombie is dead
# already).
left_over() {
  local pid
  [ -n "${work:-}" ] && [ -e "$work/dying_opponent.pids" ] || return 0
  while read -r pid; do
    [ -e "/proc/$pid" ] || continue
    grep -qE '^[0-9]+ \(.*\) Z' "/proc/$pid/stat" 2>/dev/null && continue
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qE 'fairymax|dying_opponent' && echo "$pid"
  done <"$work/dying_opponent.pids"
}
# Ends what of the stand-in is left, so that the test leaves nothing behind whatever it found.
end_left_over() {
  local pids
  mapfile -t pids < <(left_over)
  [ ${#pids[@]} -eq 0 ] || kill -KILL "${pids[@]}" 2>/dev/null
}

fail() {
  echo "FAILED: $*"
  end_left_over
  exit 1
}

# A mate in two for White, which either side gives in seconds, a board with Black to move
# first, and one where White has a bare king, so that a game White would lose is drawn.
mate_in_two='k7/8/2K5/8/8/8/8/7R w - - 0 1'
black_to_move='4k3/8/8/8/8/8/1PP5/R3K2R b KQ - 0 1'
bare_king='4k3/3r4/8/8/8/8/8/K7 w - - 0 1'

# play GAMES OPPONENT [PROGRAM]: GAMES games of PROGRAM (KERBO509 if none is named) against
# OPPONENT from $fen (the mate in two if unset; empty for the normal start) at $tc (0:05 if
# unset), with $dying_kerbo as DYING_KERBO; sets STATUS.
play() {
  ENGINE=${3:-$kerbo} OUT=$out TC=${tc:-0:05} FEN=${fen-$mate_in_two} TRIES=3 DYING_KERBO=${dying_kerbo:-} \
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
# The scored games of the match's PGN file: round, the first word of White's name, result.
games() {
  local file
  for file in "$out"/*.pgn; do
    [[ $file == *.unscored.pgn ]] && continue
    awk '/^\[Round "/ { round = $2 } /^\[White "/ { white = $2 } /^\[Result "/ { print round, white, $2 }' "$file"
  done | tr -d '"]' | tr '\n' ' '
}
case $case_name in
  OpponentDies* | OpponentCalledKerboDies*)
    # The stand-in's first start dies at the point named; the game it died in is played again
    # in a new xboard, by fairymax, and then the match goes on to its end. Its games keep
    # their numbers and Kerbo's colours (White in the odd ones). One that calls itself
    # Kerbo509 on every start mates kerbo in game 2, played again with kerbo seated as Black.
    # case: games, the stand-in's failure, the game it dies in, kerbo's score, the match's
    # games (round, White).
    case $case_name in
      OpponentDiesAtItsFirstMove) row=(1 'move 1' 1 '.*' '1 Kerbo509 ') ;;
      OpponentDiesAtItsStart) row=(1 'start' 1 '.*' '1 Kerbo509 ') ;;
      OpponentDiesBetweenGames) row=(2 'game 2' 2 '.*' '1 Kerbo509 2 Fairy-Max ') ;;
      OpponentCalledKerboDiesBetweenGames)
        row=(2 'game 2 always name=Kerbo509' 2 '\+1 =0 -1' '1 Kerbo509 2 Kerbo509 ') ;;
      *) fail "no case $case_name" ;;
    esac
    games=${row[0]}
    play "$games" "$here/dying_opponent.sh ${row[1]}"
    [ "$status" -eq 0 ] || fail "the run failed (status $status) for the opponent's crash"
    says "^  game ${row[2]}: dying_opponent.sh died of signal SEGV, try 1 of 3; the game is played again$"
    does_not_say 'FAULT|kept failing'
    says "^Kerbo509 vs dying_opponent.sh: ${row[3]} of $games, "
    [ "$(runs)" -eq 2 ] || fail "$(runs) xboard runs instead of 2"
    rounds=$(awk '/^\[Round "/ { round = $2 } /^\[White "/ { print round, $2 }' "$out"/*-fen.pgn | tr -d '"]' | tr '\n' ' ')
    [ "$rounds" = "${row[4]}" ] || fail "the match's games (round, White) are '$rounds', not '${row[4]}'"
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
  OpponentNeverMoves* | OpponentMovesIllegallyAtOnce | OpponentIgnoresQuit | Kerbo*Moves* | OpponentCalledKerboMoves* | *AgainstBareKing)
    # One xboard run, in which the side that fails does so at its first move: an opponent
    # that loses before any move (xboard saves no such game) loses it as xboard scored it, and
    # the run passes; kerbo doing so fails it, and that is the run's only fault. A forfeit
    # against a bare king is drawn, and names no side: it is the fault of the side to move.
    # The stubborn opponent ignores "quit" and SIGTERM, also in the runs that fail, and must
    # not outlive them. One that calls itself Kerbo509, as kerbo does, plays Black in game 1
    # and White in game 2 all the same.
    # case: games, FEN (- for the normal start), opponent's failure, kerbo's, TC, status,
    # what the run says (a pattern a line), the scored games (round, White, result), kerbo's
    # score when the run passes (all won if none is given).
    forfeit='\{Xboard: Forfeit due to invalid move: h8h1 .* but bare king\}$'
    case $case_name in
      OpponentNeverMovesWithBlackToMove)
        row=(1 "$black_to_move" mute '' 0:02 0 '^  game 1: dying_opponent.sh at fault: \{White wins on time\}$'
          '1 Kerbo509 1-0 ') ;;
      OpponentNeverMovesAsWhite)
        # Black in the first game, it lets kerbo win on time after 1. e4; White in the second,
        # it loses on time before any move.
        row=(2 - mute '' 0:02 0 '^  game 2: dying_opponent.sh at fault: \{Black wins on time\}$'
          '1 Kerbo509 1-0 2 Fairy-Max 0-1 ') ;;
      OpponentMovesIllegallyAtOnce)
        row=(1 "$black_to_move" illegal '' 0:05 0 '^  game 1: dying_opponent.sh at fault: \{Xboard: Forfeit due to invalid move: h8h1'
          '1 Kerbo509 1-0 ') ;;
      OpponentIgnoresQuit)
        row=(1 "$mate_in_two" stubborn '' 0:05 0 '^  1 x \{Xboard adjudication: Checkmate\}$' '1 Kerbo509 1-0 ') ;;
      KerboNeverMoves)
        row=(1 "$mate_in_two" stubborn mute 0:02 1 '^  FAULT game 1: \{Black wins on time but bare king\}$' '1 Kerbo509 1/2-1/2 ') ;;
      KerboMovesIllegallyAtOnce)
        row=(1 "$mate_in_two" stubborn illegal 0:05 1 '^  FAULT game 1: \{Xboard: Forfeit due to invalid move: h8h1'
          '1 Kerbo509 1/2-1/2 ') ;;
      OpponentCalledKerboMovesIllegally)
        # It forfeits game 2 before any move, game 1 after kerbo's first.
        row=(2 - 'illegal 1 name=Kerbo509' '' 0:05 0
          '^  game 2: dying_opponent.sh at fault: \{Xboard: Forfeit due to invalid move: h8h1'
          '1 Kerbo509 1-0 2 Kerbo509 0-1 ') ;;
      KerboMovesIllegallyAgainstOneCalledKerbo)
        # The opponent forfeits game 1; kerbo, Black, forfeits game 2 at once.
        row=(2 "$black_to_move" 'illegal 1 name=Kerbo509' illegal 0:05 1
          '^  FAULT game 2: \{Xboard: Forfeit due to invalid move: h8h1' '1 Kerbo509 1-0 2 Kerbo509 1-0 ') ;;
      OpponentMovesIllegallyAgainstBareKing)
        # Kerbo, bare-kinged, moves; the opponent forfeits at its reply (in the saved game).
        row=(1 "$bare_king" illegal '' 0:05 0 "^  game 1: dying_opponent.sh at fault: $forfeit"
          '1 Kerbo509 1/2-1/2 ' '\+0 =1 -0') ;;
      OpponentCallsAMoveIllegalAgainstBareKing)
        row=(1 "$bare_king" claim '' 0:05 0 '^  game 1: dying_opponent.sh at fault: \{False illegal-move claim but bare king\}$'
          '1 Kerbo509 1/2-1/2 ' '\+0 =1 -0') ;;
      KerboMovesIllegallyAgainstBareKing)
        # Black to move: the opponent forfeits game 1 against kerbo's bare king, kerbo game 2
        # against the opponent's, both before any move.
        row=(2 "${bare_king/ w / b }" illegal illegal 0:05 1
          "^  game 1: dying_opponent.sh at fault: $forfeit"$'\n'"^  FAULT game 2: $forfeit"
          '1 Kerbo509 1/2-1/2 2 Fairy-Max 1/2-1/2 ') ;;
      *) fail "no case $case_name" ;;
    esac
    games=${row[0]} fen=${row[1]} tc=${row[4]} dying_kerbo=${row[3]}
    [ "$fen" != - ] || fen=
    program=$kerbo
    [ -z "$dying_kerbo" ] || program=$here/dying_kerbo.sh
    play "$games" "$here/dying_opponent.sh ${row[2]}" "$program"
    [ "$status" -eq "${row[5]}" ] || fail "the run ended with status $status, not ${row[5]}"
    while IFS= read -r pattern; do says "$pattern"; done <<<"${row[6]}"
    if [ "${row[5]}" -eq 0 ]; then
      does_not_say 'FAULT'
      says "^Kerbo509 vs dying_opponent.sh: ${row[8]:-\\+$games =0 -0} of $games, "
    else
      faults=$(grep -c 'FAULT' "$log")
      [ "$faults" -eq 1 ] || fail "the run named $faults faults, not kerbo's alone"
    fi
    does_not_say 'played again|kept failing'
    [ "$(runs)" -eq 1 ] || fail "$(runs) xboard runs instead of 1"
    [ "$(games)" = "${row[7]}" ] || fail "the match's games (round, White, result) are '$(games)', not '${row[7]}'"
    ;;
  *) fail "no case $case_name" ;;
esac
# No process of the stand-in opponent outlives the run.
left=$(left_over | tr '\n' ' ')
[ -z "$left" ] || fail "processes of the opponent outlived the run: $left"
echo "passed: $case_name"
