#!/usr/bin/env bash
# A stand-in opponent for run_match.sh's own tests: fairymax behind a relay that fails at a
# chosen point: it dies (of SIGSEGV, as fairymax itself was seen to), as a peer's crash looks
# to xboard, or it plays no move, or an illegal one, or calls a legal one illegal, or it will
# not end.
#   dying_opponent.sh start|game|move|mute|illegal|claim|stubborn [GAME] [always] [name=NAME]
# start: dies as soon as it is started, before it says anything; game: at the start of game
# GAME of this start (its GAME-th "new"); move: when it is first to move in game GAME
# (default 1); mute: never moves from game GAME on; illegal: its first move in every game
# from game GAME on is h8h1, which no position of the tests allows; claim: it answers the
# first move it is sent in every game from game GAME on with "Illegal move"; stubborn:
# plays, but ignores "quit", SIGTERM and the end of its input, so only SIGKILL ends it. It fails
# only on its first start in its folder (xboard's -sd, fresh for every match), and is plain
# fairymax on every later start, unless "always" is given. name=NAME: it tells xboard its
# name is NAME, not fairymax's, as a second Kerbo would. Every start adds its processes' ids
# to dying_opponent.pids there, for the tests to see that none outlives the run.
set -u
when=${1:?usage: dying_opponent.sh start|game|move|mute|illegal|claim|stubborn [GAME] [always] [name=NAME]}
game=${2:-1}
every= name=
for word in "${@:3}"; do
  case $word in
    always) every=always ;;
    name=*) name=${word#name=} ;;
  esac
done
fairymax=/usr/games/fairymax
ulimit -c 0
echo $$ >>dying_opponent.pids
die() {
  [ -n "${relayed:-}" ] && kill -KILL "$relayed" 2>/dev/null
  kill -SEGV $$
  exit 139
}
if [ "$every" != always ]; then
  [ -e dying_opponent.started ] && exec "$fairymax"
  : >dying_opponent.started
fi
[ "$when" = start ] && die
# xboard interrupts fairymax with SIGINT now and then, which fairymax lives through; so must
# the relay. A stubborn one's fairymax ignores SIGTERM as well.
trap '' INT
[ "$when" = stubborn ] && trap '' TERM
fifo=dying_opponent.$$.fifo
mkfifo "$fifo" || exit 1
if [ -n "$name" ]; then
  "$fairymax" <"$fifo" > >(exec sed -u "s/myname=\"[^\"]*\"/myname=\"$name\"/") &
else
  "$fairymax" <"$fifo" &
fi
relayed=$!
echo "$relayed" >>dying_opponent.pids
exec 3>"$fifo"
rm -f "$fifo"
games=0
while IFS= read -r line; do
  case $line in
    new)
      games=$((games + 1))
      [ "$when" = game ] && [ $games -eq "$game" ] && die
      ;;
    go | usermove\ * | [a-h][1-8][a-h][1-8] | [a-h][1-8][a-h][1-8][qrbn])
      [ "$when" = move ] && [ $games -eq "$game" ] && die
      [ "$when" = mute ] && [ $games -ge "$game" ] && continue
      if [ "$when" = illegal ] && [ $games -ge "$game" ] && [ "${forfeited:-0}" -ne $games ]; then
        forfeited=$games
        echo 'move h8h1'
        continue
      fi
      if [ "$when" = claim ] && [ "$line" != go ] && [ $games -ge "$game" ] && [ "${claimed:-0}" -ne $games ]; then
        claimed=$games
        echo "Illegal move: ${line#usermove }"
        continue
      fi
      ;;
    quit) [ "$when" = stubborn ] && continue ;;
  esac
  printf '%s\n' "$line" >&3
done
# A stubborn relay keeps fairymax's input open, and both wait for ever.
[ "$when" = stubborn ] || exec 3>&-
wait "$relayed"
