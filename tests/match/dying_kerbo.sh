#!/usr/bin/env bash
# A stand-in for kerbo in run_match.sh's own tests: an xboard program (it answers an empty
# command line with a build name, as kerbo509 does) that fails when it is first to move, as
# DYING_KERBO says: segv (the default) dies of SIGSEGV, mute never moves, illegal moves h8h1,
# which no position of the tests allows. Each is the program under test failing, which no
# replay may hide.
set -u
ulimit -c 0
[ $# -eq 0 ] && { echo Kerbo509; exit 0; }
# xboard interrupts a protocol 1 program with SIGINT.
trap '' INT
while IFS= read -r line; do
  case $line in
    go | [a-h][1-8][a-h][1-8] | [a-h][1-8][a-h][1-8][qrbn])
      case ${DYING_KERBO:-segv} in
        mute) ;;
        illegal) echo 'move h8h1' ;;
        *) kill -SEGV $$; exit 139 ;;
      esac
      ;;
    quit) exit 0 ;;
  esac
done
