#!/usr/bin/env bash
# A stand-in for kerbo in run_match.sh's own tests: an xboard program (it answers an empty
# command line with a build name, as kerbo509 does) that dies of SIGSEGV when it is first to
# move. Its crash is the program under test failing, which no replay may hide.
set -u
ulimit -c 0
[ $# -eq 0 ] && { echo Kerbo509; exit 0; }
# xboard interrupts a protocol 1 program with SIGINT.
trap '' INT
while IFS= read -r line; do
  case $line in
    go | [a-h][1-8][a-h][1-8] | [a-h][1-8][a-h][1-8][qrbn]) kill -SEGV $$; exit 139 ;;
  esac
done
