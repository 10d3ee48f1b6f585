#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz": clang, ASan, UBSan, invariants checked)
# and runs each one for the given number of seconds (default 300).
#   tests/fuzz/run_fuzz.sh [seconds per target] [target ...]
# The working corpus grows in build/fuzz/corpus/<target>, seeded from tests/fuzz/corpus
# (tests/fuzz/targets.txt names each target's seeds, dictionary and longest input);
# an input that crashes lands in build/fuzz/crashes/<target>/ and the script fails.
# Such an input belongs in tests/fuzz/regressions/<target>/ once the fault is mended.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-300}
shift || true
targets=("$@")
declare -A seeds_of dict_of max_len_of
while read -r name _ seeds dict max_len; do
  case "$name" in '#'*|'') continue ;; esac
  seeds_of[$name]=$seeds
  dict_of[$name]=$dict
  max_len_of[$name]=${max_len:--}
done < tests/fuzz/targets.txt
[ ${#targets[@]} -gt 0 ] || targets=($(grep -v '^#' tests/fuzz/targets.txt | awk 'NF {print $1}'))
for target in "${targets[@]}"; do
  [ -n "${seeds_of[$target]:-}" ] || { echo "run_fuzz.sh: no target $target in tests/fuzz/targets.txt" >&2; exit 2; }
done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${KERBO_JOBS:-4}" --target "${targets[@]/%/_fuzz}" >/dev/null

failed=0
for target in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$target
  crashes=$PWD/build/fuzz/crashes/$target  # absolute: an entry may change the working folder
  mkdir -p "$corpus" "$crashes"
  seeds=tests/fuzz/corpus/${seeds_of[$target]}
  cp -n "$seeds"/* "$corpus"/
  args=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1
        -artifact_prefix="$crashes"/)
  # The engine's answers (and the book's candidate lines) go to standard output: keep them
  # out of the log.
  args+=(-close_fd_mask=1)
  [ "${dict_of[$target]}" = - ] || args+=(-dict=tests/fuzz/"${dict_of[$target]}")
  # Without it libFuzzer makes no input over 4096 bytes, and a harness that takes longer ones
  # (lines too long for the program) would never see one.
  [ "${max_len_of[$target]}" = - ] || args+=(-max_len="${max_len_of[$target]}")
  log=build/fuzz/$target.log
  echo "fuzz $target: ${seconds}s"
  if ! build/fuzz/tests/fuzz/"${target}_fuzz" "${args[@]}" "$corpus" >"$log" 2>&1; then
    echo "fuzz $target FAILED; see $log and $crashes" >&2
    grep -E "ERROR|SUMMARY|fuzz check failed|Test unit written" "$log" >&2 || tail -n 20 "$log" >&2
    failed=1
  else
    grep -E "^stat::number_of_executed_units|^Done" "$log" | tr '\n' ' '
    echo
  fi
done
exit $failed
