#!/usr/bin/env bash
# A stand-in opponent for run_match.sh's own tests: fairymax behind a relay that dies (of
# SIGSEGV, as fairymax itself was seen to) at a chosen point, as a peer's crash looks to xboard.
#   dying_opponent.sh start|game|move [GAME] [always]
# start: dies as soon as it is started, before it says anything; game: at the start of game
# GAME of this start (its GAME-th "new"); move: when it is first to move in game GAME
# (default 1). It dies only on its first start in its folder (xboard's -sd, fresh for every
# match), and is plain fairymax on every later start, unless "always" is given.
set -u
when=${1:?usage: dying_opponent.sh start|game|move [GAME] [always]}
game=${2:-1}
every=${3:-}
fairymax=/usr/games/fairymax
ulimit -c 0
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
# the relay.
trap '' INT
fifo=dying_opponent.$$.fifo
mkfifo "$fifo" || exit 1
"$fairymax" <"$fifo" &
relayed=$!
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
      ;;
  esac
  printf '%s\n' "$line" >&3
done
exec 3>&-
wait "$relayed"
