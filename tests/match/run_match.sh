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
# every game starts from, such as one with Black to move, instead of the normal start),
# TRIES (how often one game is begun before an opponent that keeps failing is given up,
# default 3). An OPPONENT with a slash is the path of an xboard program, with any words
# after it as its arguments (the stand-ins of the tests).
# Every game must end by mate, a draw rule or resignation (or the interface's adjudication
# of one): an illegal move, a crash, a hang or a loss on time by kerbo fails the run, and is
# never played again. A game the opponent died in (or before, at its start or between games)
# is no game: it goes to NAME.unscored.pgn if xboard saved it, and since xboard's match ends
# there, a new xboard plays the games still to come, that one first; an opponent that fails
# one game TRIES times in a row ends its match there, which is no fault of kerbo's. A game
# lost before any move (on time, or by an illegal first move), which xboard does not save,
# goes to NAME.pgn without moves, scored as xboard scored it: the opponent's loss, or kerbo's
# fault. Whatever the run started (xboard, the engines) ends with it, even an opponent that
# ignores "quit" and SIGTERM.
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

tries=${TRIES:-3}
# The opponents run with address randomisation off: with it, fairymax 5.0b dies of SIGSEGV at
# its first move in about half of its starts on some machines, and never without it. Where
# setarch is missing or refused, they run as they are.
steady=()
if setarch "$(uname -m)" -R true >/dev/null 2>&1; then steady=(setarch "$(uname -m)" -R); fi

# The seconds a run of N games may take before it counts as hung: every game at full
# length, twice.
tc_seconds=$(awk -v tc="$tc" 'BEGIN { n = split(tc, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }')
limit() {
  # A classical control gives its time again every MPS moves: count periods for 150 moves.
  awk -v g="$1" -v t="$tc_seconds" -v i="$inc" -v m="${mps:-0}" \
    'BEGIN { if (m > 0 && m < 150) t = t * int((150 + m - 1) / m); printf "%d", g * 2 * (2 * t + 300 * i + 30) + 60 }'
}

# Ends what is left of a run's process group (timeout, xvfb-run, Xvfb, xboard, kerbo, the
# opponent): xboard can hang in its own SIGTERM handler, and an opponent may ignore the
# signal, so what outlives a polite signal is killed.
match_pid=
stop_match() {
  [ -n "$match_pid" ] || return 0
  kill -TERM -- "-$match_pid" 2>/dev/null || { match_pid=; return 0; }
  for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
    kill -0 -- "-$match_pid" 2>/dev/null || { match_pid=; return 0; }
    sleep 0.2
  done
  kill -KILL -- "-$match_pid" 2>/dev/null || true
  match_pid=
}
# A match stopped from outside stops its xboard too.
trap stop_match EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# Moves the games of one xboard run that began with game FIRST of the match into the
# match's files, each with its game of the match as its round (xboard's round is its game of
# the run); from game VOID of the run on, they go to the unscored file with WHY as their
# Unscored tag. xboard saves no game in which no move was made (the side to move lost on time
# or by an illegal move): such a game, if it ended before VOID, is written without moves from
# the result that xboard sent the engines (in its -debug file), as xboard scored it.
file_games() {
  local saved=/dev/null debugged=/dev/null
  [ ! -s "$run_pgn" ] || saved=$run_pgn
  [ ! -s "$debug" ] || debugged=$debug
  awk -v first="$1" -v void="$2" -v why="$3" -v scored="$pgn" -v unscored="$unscored_pgn" \
    -v kerbo="$kerbo_name" -v opponent="$opponent" -v fen="$fen" -v site="$(uname -n)" -v date="$(date +%Y.%m.%d)" '
    FILENAME == ARGV[1] {
      if (/^New game \([0-9]+\)/) { game = substr($0, 11) + 0; open = 1 }
      else if (open && match($0, / >(first |second): result /)) {
        open = 0
        result[game] = ending[game] = substr($0, RSTART + RLENGTH)
        sub(/ .*/, "", result[game]); sub(/^[^ ]* */, "", ending[game])
        if (game > last) last = game
      } else if (match($0, / <(first |second): feature .*myname="/)) {
        # The names the engines gave, as xboard puts them in its games; kerbo keeps its own
        # unless the name it gave holds it.
        side = substr($0, RSTART + 2, 1); given = $0
        sub(/.*myname="/, "", given); sub(/".*/, "", given)
        if (side == "s") name = given
        else if (index(given, kerbo)) kerbo = given
      }
      next
    }
    /^\[Event / { ++n; lines[n] = 0 }
    !n { next }
    /^\[Round "/ { round = $0; gsub(/[^0-9]/, "", round); game_of[n] = round == "" ? n : round + 0; line[n, ++lines[n]] = ""; round_at[n] = lines[n]; next }
    { line[n, ++lines[n]] = $0 }
    END {
      # Should xboard ever number its games otherwise, they keep their order in its file, and
      # no game is written from its results, which then tell no game apart.
      for (i = 1; i <= n; i++) if (!(i in game_of) || game_of[i] < 1 || game_of[i] in saved_as) { in_order = 1; break }
      else saved_as[game_of[i]] = i
      if (in_order) {
        split("", saved_as); split("", result); last = 0
        for (i = 1; i <= n; i++) saved_as[game_of[i] = i] = i
      }
      for (i = 1; i <= n; i++) if (game_of[i] > last) last = game_of[i]
      for (game = 1; game <= last; game++) {
        file = game >= void ? unscored : scored
        if (game in saved_as) {
          i = saved_as[game]
          for (j = 1; j <= lines[i]; j++) {
            if (j == round_at[i]) print "[Round \"" first + game - 1 "\"]" >>file
            else print line[i, j] >>file
            if (game >= void && line[i, j] ~ /^\[Result "/) print "[Unscored \"" why "\"]" >>file
          }
        } else if (game in result && game < void) {
          white = (first + game - 1) % 2 ? kerbo : (name != "" ? name : opponent)
          black = (first + game - 1) % 2 ? (name != "" ? name : opponent) : kerbo
          print "[Event \"Computer Chess Game\"]\n[Site \"" site "\"]\n[Date \"" date "\"]" >>file
          print "[Round \"" first + game - 1 "\"]\n[White \"" white "\"]\n[Black \"" black "\"]" >>file
          print "[Result \"" result[game] "\"]" >>file
          if (fen != "") print "[FEN \"" fen "\"]\n[SetUp \"1\"]" >>file
          print "\n" (ending[game] != "" ? ending[game] " " : "") result[game] "\n" >>file
        }
      }
    }' "$debugged" "$saved"
}

failed=0
for opponent in "${opponents[@]}"; do
  case $opponent in
    fairymax) second=("$games_dir/fairymax") ;;
    phalanx) second=("$games_dir/phalanx") ;;
    toga2) second=("$games_dir/polyglot" -noini -ec "$games_dir/toga2") ;;
    */*)
      read -r -a second <<<"$opponent"
      second[0]=$(realpath "${second[0]}")
      opponent=$(basename "${second[0]}")
      ;;
    *) echo "unknown opponent $opponent" >&2; exit 2 ;;
  esac
  # An opponent that cannot start would only look like one that keeps failing.
  for word in "${second[@]}"; do
    [[ $word != /* ]] || [ -x "$word" ] || { echo "no program $word for $opponent" >&2; exit 2; }
  done
  # A match from a set position keeps its files beside those of the normal start.
  name=$(basename "$kerbo")-$opponent${fen:+-fen}
  pgn=$out/$name.pgn
  unscored_pgn=$out/$name.unscored.pgn
  work=$out/$name.work
  rm -rf "$pgn" "$unscored_pgn" "$work" && mkdir -p "$work"
  echo "match: $kerbo_name vs $opponent, $games games at $clock_text${fen:+ from $fen}"
  if [ $protocol = xboard ]; then
    # The program in its own folder, where it reads Kerbo.ini and writes Kerbo.log; it
    # resigns and claims its draws itself.
    mkdir -p "$work/kerbo"
    printf 'SIZE_HT=16\nENABLE_RESIGN=TRUE\nENABLE_BOOK=TRUE\nLOG=TRUE\n' >"$work/kerbo/Kerbo.ini"
  fi
  start=()
  if [ -n "$fen" ]; then
    printf '%s\n' "$fen" >"$work/start.fen"
    start=(-lpf "$work/start.fen" -lpi 1)
  fi
  # Games NEXT to GAMES are still to play; the opponent has failed FAILURES times in a row at
  # game NEXT.
  next=1 run=0 failures=0 faulted=0 expected=$games
  while [ "$next" -le "$games" ]; do
    run=$((run + 1))
    # The first run's files have the names they always had.
    suffix=
    [ $run -eq 1 ] || suffix=.$run
    left=$((games - next + 1))
    run_pgn=$work/games$suffix.pgn
    debug=$work/xboard$suffix.debug
    log=$work/xboard$suffix.out
    ends=$work/opponent$suffix.ends
    if [ $protocol = xboard ]; then
      first=(-fcp "$kerbo xboard" -fd "$work/kerbo" -firstProtocolVersion 1 -fn "$kerbo_name")
    else
      # Polyglot resigns for kerbo when it is lost; CanPonder lets it ponder although kerbo
      # announces no Ponder option.
      first=(-fcp "$games_dir/polyglot -noini -ec $kerbo -log true -lf $work/polyglot$suffix.log -pg CanPonder=true -pg Resign=true -pg ResignMoves=3 -pg ResignScore=900"
        -fd "$work")
    fi
    # Kerbo has White in the odd games of the match.
    colours=()
    [ $((next % 2)) -eq 1 ] || colours=(-firstPlaysBlack true)
    watched=("$root/tests/match/opponent_watch.sh" "$ends" "$debug" "${steady[@]}" "${second[@]}")
    # The display's key file in the work folder: a killed xvfb-run leaves its own temporary
    # folder behind.
    (cd "$work" && exec timeout --kill-after=10 "$(limit "$left")" xvfb-run -a -f "$work/Xauthority" -s "-screen 0 1024x768x24" \
      "$games_dir/xboard" -settingsFile /dev/null -saveSettingsOnExit false -soundProgram "" \
        -popupExitMessage false -popupMoveErrors false \
        "${first[@]}" -scp "${watched[*]}" -sd "$work" "${start[@]}" \
        -matchGames "$left" "${colours[@]}" "${clock[@]}" "${ponder[@]}" -autoCallFlag true \
        -testClaims true -checkMates true -materialDraws true -trivialDraws true \
        -ruleMoves 51 -repeatsToDraw 3 \
        -saveGameFile "$run_pgn" -debug -nameOfDebugFile "$debug" \
        >"$log" 2>&1) &
    match_pid=$!
    # xboard waits on a dead opponent (for a ping's answer, or a flag): once it is seen dead,
    # xboard has a moment to end by itself, then is stopped. What it printed until then tells
    # whether kerbo failed too.
    while kill -0 "$match_pid" 2>/dev/null && [ ! -s "$ends" ]; do sleep 0.2; done
    if [ -s "$ends" ]; then
      for _ in 1 2 3 4 5; do kill -0 "$match_pid" 2>/dev/null || break; sleep 0.2; done
    fi
    printed=$(cat "$log")
    ! kill -0 "$match_pid" 2>/dev/null || kill -TERM -- "-$match_pid" 2>/dev/null || true
    status=0
    wait "$match_pid" || status=$?
    stop_match
    died_after=$left died=
    [ ! -s "$ends" ] || read -r died_after died <"$ends"
    if [ "$died_after" -lt "$left" ]; then
      # The opponent died in game NEXT + DIED_AFTER (or before it began): the games before it
      # count, it and any after it do not.
      at=$((next + died_after))
      file_games "$next" $((died_after + 1)) "$opponent $died in this game"
      if grep -q 'first chess program' <<<"$printed"; then
        echo "  FAULT $opponent $died in game $at, and $kerbo_name failed too; see $work" >&2
        faulted=1 expected=$((at - 1))
        break
      fi
      if [ "$at" -eq "$next" ]; then failures=$((failures + 1)); else failures=1; fi
      next=$at
      if [ "$failures" -ge "$tries" ]; then
        echo "  $opponent kept failing: it $died in game $at, try $failures of $tries; the match against it ends there, no fault of $kerbo_name's"
        expected=$((at - 1))
        break
      fi
      echo "  game $at: $opponent $died, try $failures of $tries; the game is played again"
      continue
    fi
    file_games "$next" $((left + 1)) ""
    if [ $status -eq 124 ] || [ $status -eq 137 ]; then
      echo "  FAULT the match hung: stopped after $(limit "$left") s" >&2
      faulted=1
    elif [ $status -ne 0 ] && [ -z "$died" ]; then
      echo "  FAULT xboard ended with status $status; see $work" >&2
      faulted=1
    fi
    break
  done
  results=()
  for file in "$pgn" "$unscored_pgn"; do [ ! -s "$file" ] || results+=("$file"); done
  if [ ${#results[@]} -gt 0 ]; then
    awk -v games="$expected" -v opponent="$opponent" -v kerbo="$kerbo_name" -f "$root/tests/match/match_result.awk" \
      "${results[@]}" || failed=1
  elif [ "$expected" -gt 0 ]; then
    echo "  FAULT no games saved; see $work" >&2
    failed=1
  fi
  [ $faulted -eq 0 ] || failed=1
done
exit $failed
