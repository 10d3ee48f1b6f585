#!/usr/bin/env bash
# Endurance of one kerbo process: a long analysis, thousands of "position"/"go depth"
# cycles, and the end of input in every state. Memory must stay flat and every session
# must end cleanly.
#   tests/endurance/run_endurance.sh [ANALYSIS_SECONDS] [CYCLES] [KERBO]
# Defaults: 300 s of analysis and 5000 cycles; CI runs a short form (10 s, 300 cycles).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
analysis_seconds=${1:-300}
cycles=${2:-5000}
kerbo=${3:-$root/build/release/kerbo}
allowed_growth_kb=${ALLOWED_GROWTH_KB:-2048}
failures=0

fail() {
  echo "endurance: FAIL: $*" >&2
  failures=$((failures + 1))
}

start_engine() {
  coproc ENGINE { exec "$kerbo"; }
  pid=$ENGINE_PID
  # Copies of the pipe ends: bash closes its own ones when the engine ends, and the output
  # must stay readable to the last line; the originals go, so that closing "to" ends the input.
  exec {to}>&"${ENGINE[1]}" {from}<&"${ENGINE[0]}"
  eval "exec ${ENGINE[1]}>&- ${ENGINE[0]}<&-"
}

send() { printf '%s\n' "$@" >&"$to"; }

# Reads lines until one starts with what the extended regular expression $1 matches (within
# $2 seconds); the line is left in $reply.
expect() {
  local deadline=$((SECONDS + ${2:-10}))
  while [ $SECONDS -le $deadline ]; do
    IFS= read -r -t 1 reply <&"$from" || { [ $? -gt 128 ] && continue; return 1; }
    [[ $reply =~ ^$1 ]] && return 0
  done
  return 1
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0; }

close_input() { eval "exec $to>&-"; }

# Waits for the engine to end and leaves its exit status in $status: 124 when it is still
# running after the given seconds (it is then killed).
wait_exit() {
  local waited=0
  while kill -0 "$pid" 2>/dev/null && [ $waited -lt $((${1:-5} * 10)) ]; do sleep 0.1; waited=$((waited + 1)); done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    status=124
  else
    wait "$pid" 2>/dev/null
    status=$?
  fi
  eval "exec $from<&-"
}

end_input() { close_input; wait_exit "$@"; }

check_growth() {  # name, first RSS, last RSS
  local growth=$(($3 - $2))
  echo "  $1: RSS $2 kB -> $3 kB"
  [ $growth -le $allowed_growth_kb ] || fail "$1: memory grew by $growth kB"
}

# 1. A long analysis: "go infinite", RSS sampled every second, then "stop".
echo "endurance: ${analysis_seconds}s of go infinite"
start_engine
send uci
expect uciok || fail "analysis: no uciok"
send "position startpos moves e2e4 c7c5 g1f3 d7d6" "go infinite"
sleep 2
first=$(rss_kb)
for ((s = 2; s < analysis_seconds; s++)); do
  sleep 1
  kill -0 "$pid" 2>/dev/null || { fail "analysis: the engine ended during the search"; break; }
done
last=$(rss_kb)
# Drop what the search printed so far, then ask for the move.
while IFS= read -r -t 0.2 reply <&"$from"; do :; done
send stop
expect bestmove 5 || fail "analysis: no bestmove within 5 s of stop"
check_growth "analysis" "$first" "$last"
send quit
end_input 5
[ "$status" -eq 0 ] || fail "analysis: exit status $status after quit"

# 2. Cycles of "position" with the game so far and "go depth 3", the engine playing both
# sides; a new game starts after 160 plies or when no move is left.
echo "endurance: $cycles position/go cycles"
start_engine
send uci
expect uciok || fail "cycles: no uciok"
moves=""
plies=0
for ((c = 1; c <= cycles; c++)); do
  send "position startpos${moves:+ moves$moves}" "go depth 3"
  if ! expect bestmove 10; then fail "cycles: no bestmove in cycle $c"; break; fi
  best=$(echo "$reply" | awk '{ print $2 }')
  if [ "$best" = 0000 ] || [ $plies -ge 160 ]; then
    moves=""; plies=0
  else
    moves="$moves $best"; plies=$((plies + 1))
  fi
  [ $c -eq 100 ] && first=$(rss_kb)
done
last=$(rss_kb)
[ $cycles -ge 100 ] && check_growth "cycles" "$first" "$last"
send isready
expect readyok 5 || fail "cycles: no readyok at the end"
end_input 5
[ "$status" -eq 0 ] || fail "cycles: exit status $status at the end of input"

# 3. The end of input in every state: the engine ends by itself, with a bestmove for a
# search that was running. The input ends once the engine has said it is in that state (the
# line its regular expression matches; none before the handshake, which is where it starts).
echo "endurance: end of input in every state"
end_case() {  # name, needs bestmove (0/1), the state's line or "", commands...
  local name=$1 needs=$2 state=$3
  shift 3
  start_engine
  send "$@"
  if [ -n "$state" ]; then expect "$state" 10 || fail "$name: never in that state"; fi
  close_input
  if [ "$needs" = 1 ]; then expect bestmove 5 || fail "$name: no bestmove after the end of input"; fi
  wait_exit 5
  [ "$status" -eq 0 ] || fail "$name: exit status $status (124: still running)"
}
end_case "before the handshake" 0 "" "isready"
end_case "idle" 0 readyok uci isready
end_case "searching" 1 "info score " uci "go infinite"
end_case "pondering" 1 "info score " uci "go ponder wtime 60000 btime 60000"
# The search's last lines come when it has finished; then it waits for "ponderhit" or "stop".
end_case "ponder search finished, waiting" 1 "info (cpuload|nps) " uci "position startpos" "go ponder depth 3"

if [ $failures -eq 0 ]; then
  echo "endurance: all sessions ended cleanly, memory flat"
else
  echo "endurance: $failures failure(s)" >&2
  exit 1
fi
