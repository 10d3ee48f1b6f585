/*
 * Decides whether a search should end, from the limits, score and elapsed time in SearchControl.
 * The rules return 1 to stop and change nothing; update_reference_score alone moves the score they
 * compare with. Searches with fixed limits bypass the clock rules, and the soft rules also rest
 * while pondering.
 */
#include "uci/stop_rules.h"

#include "core/build_config.h"
#include "core/types.h"
#include "platform/clock.h"

namespace kerbo {

namespace {

// The soft rules only run for a clock search that is not pondering.
bool soft_rules_apply(const SearchControl& sc) { return !sc.fixed_limits && !sc.pondering; }

}  // namespace

// The search block sets start_time before it consults the book, so that time counts too.
uint32_t search_elapsed() { return platform::tick_count_ms() - search_control.start_time; }

int depth_limit_rule(const SearchControl& sc, int32_t depth) {
  // Asked as an iteration starts: a limit of 6 stops the search when depth 7 is about to begin.
  return sc.fixed_limits && sc.depth_limit != 0 && depth > sc.depth_limit ? 1 : 0;
}

int iteration_rule(const SearchControl& sc, int32_t depth, uint32_t elapsed) {
  if (!soft_rules_apply(sc)) return 0;
  if constexpr (build::kSoftRulesFromDepth4) {
    if (depth < 4) return 0;
  }
  const uint32_t target = sc.target_time;
  if (elapsed <= target / 2) return 0;
  const int32_t s = sc.score;
  const int32_t ref = sc.reference_score;
  // With a target of 1000 ms, a score that has held stops after 500 ms, one down by at most 20
  // after 1000 ms, and a larger drop after 2000 ms.
  return s >= ref || (s >= ref - 20 && elapsed > target) || elapsed > 2 * target ? 1 : 0;
}

int easy_move_rule(const SearchControl& sc, int32_t depth, uint32_t elapsed) {
  if (!soft_rules_apply(sc)) return 0;
  if (depth < (build::kSoftRulesFromDepth4 ? 4 : 3)) return 0;
  return sc.easy_move != 0 && sc.best_move == sc.easy_move && sc.score >= sc.reference_score - 20 &&
                 elapsed > sc.target_time / 8
             ? 1
             : 0;
}

int iteration_start_rules(const SearchControl& sc, int32_t depth, uint32_t elapsed) {
  return depth_limit_rule(sc, depth) || iteration_rule(sc, depth, elapsed) ||
                 easy_move_rule(sc, depth, elapsed)
             ? 1
             : 0;
}

void update_reference_score(SearchControl& sc) {
  // Frozen once it reaches a winning mate: "go mate 3" starts at 29992 and stays there.
  if (sc.reference_score < kWinningMate) sc.reference_score = sc.score;
}

int root_move_rule(const SearchControl& sc, uint32_t elapsed) {
  if (!soft_rules_apply(sc) || sc.current_depth < 2) return 0;
  const uint32_t target = sc.target_time;
  if (elapsed <= target) return 0;
  const int32_t s = sc.score;
  const int32_t ref = sc.reference_score;
  // With reference 30 and target 1000 ms, score 31 stops after 1000 ms, 11 to 30 after 2000 ms,
  // and 10 or less not here.
  return s > ref || (s > ref - 20 && elapsed > 2 * target) ? 1 : 0;
}

int root_result_rule(const SearchControl& sc, uint32_t elapsed) {
  if (!soft_rules_apply(sc) || sc.current_depth < 2) return 0;
  if (sc.score <= sc.reference_score) return 0;
  return sc.score > kWinningMate || (sc.bound != 2 && elapsed > sc.target_time) ? 1 : 0;
}

int ponderhit_rule(const SearchControl& sc, uint32_t elapsed) {
  // Pondering is not tested, so the answer does not depend on whether that flag is already
  // cleared.
  if (sc.fixed_limits) return 0;
  const int32_t s = sc.score;
  const int32_t ref = sc.reference_score;
  const uint32_t target = sc.target_time;
  if (s <= ref - 20 || sc.bound == 2) return 0;
  if (elapsed > target && (s > ref || elapsed > 2 * target)) return 1;
  if (sc.easy_move != 0 && sc.best_move == sc.easy_move && elapsed > target / 8) return 1;
  return 0;
}

int poll_limit_rule(const SearchControl& sc, uint64_t node_count, uint32_t elapsed) {
  if (sc.fixed_limits) {
    // "infinite", "depth" and "mate" searches are never stopped here.
    return (sc.node_limit != 0 && node_count >= sc.node_limit) ||
                   (sc.move_time != 0 && elapsed >= sc.move_time)
               ? 1
               : 0;
  }
  // A pondering search is never stopped by time.
  return !sc.pondering && elapsed >= sc.max_time ? 1 : 0;
}

int ponderhit_should_stop() { return ponderhit_rule(search_control, search_elapsed()); }

}  // namespace kerbo
