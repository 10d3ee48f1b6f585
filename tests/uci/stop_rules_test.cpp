/*
 * These tests pin down the rules that decide whether a search stops, by calling each rule directly
 * with a hand-built SearchControl and an elapsed time, so no search or clock runs. The tests are
 * mostly tables whose rows sit on both sides of a limit, such as 750 and 751 ms, and a rule
 * answers 1 to stop and 0 to go on. The time rules compare strictly and need the elapsed time to
 * be past their limit, while the poll limits already stop when it is reached.
 */
#include <gtest/gtest.h>

#include "core/build_config.h"
#include "uci/stop_rules.h"

namespace {

using kerbo::SearchControl;

// A clock search at depth d with target T, score s and reference ref.
SearchControl clock_search(int32_t d, uint32_t target, int32_t s, int32_t ref, int32_t bound = 0) {
  // Zeroing leaves fixed limits, pondering, the easy move and the best move unset, so a test
  // switches on only what it is about.
  SearchControl sc{};
  sc.current_depth = d;
  sc.target_time = target;
  sc.max_time = 4 * target;
  sc.score = s;
  sc.reference_score = ref;
  sc.bound = bound;
  return sc;
}

struct RuleCase {
  const char* what;
  int32_t depth;
  uint32_t elapsed;
  int32_t score;  // reference is 100, target 1500 (T/8 = 187, T/2 = 750, 2T = 3000)
  int expected;
  // Before 5.15 the iteration rule applies at every depth and the easy-move rule from
  // depth 3; from 5.15 both from depth 4. -1: as `expected`.
  int before_515 = -1;
  // Any before_515 of 0 or more counts as a real expectation, so the "depth 2" row with 0 there
  // still checks that older builds do not stop.
  int answer() const { return kerbo::build::kBuild < 515 && before_515 >= 0 ? before_515 : expected; }
};

// The further the score has dropped, the longer the rule waits: at or above the reference it stops
// past 750 ms, up to 20 below it past 1500 ms, and further below past 3000 ms. So 80 stops at 1501
// ms, but 79 still goes on at 3000 ms.
TEST(StopRules, IterationRule) {
  for (const RuleCase& c : {
           RuleCase{"score holds, past half the target", 4, 751, 100, 1},
           RuleCase{"exactly half the target is not past it", 4, 750, 100, 0},
           RuleCase{"score above the reference", 9, 751, 150, 1},
           RuleCase{"score a little down, before the target", 4, 1500, 80, 0},
           RuleCase{"score a little down, past the target", 4, 1501, 80, 1},
           RuleCase{"score well down, before twice the target", 4, 3000, 79, 0},
           RuleCase{"score well down, past twice the target", 4, 3001, -500, 1},
           RuleCase{"depth 3", 3, 100000, 100, 0, 1},
           RuleCase{"depth 1", 1, 751, 100, 0, 1},
           RuleCase{"depth 1, before half the target", 1, 750, 100, 0, 0},
       }) {
    const SearchControl sc = clock_search(c.depth, 1500, c.score, 100);
    EXPECT_EQ(kerbo::iteration_rule(sc, c.depth, c.elapsed), c.answer()) << c.what;
    // With no easy move and no depth limit set, the combined check has to agree with the iteration
    // rule alone.
    EXPECT_EQ(kerbo::iteration_start_rules(sc, c.depth, c.elapsed), c.answer()) << c.what;
  }
}

// The rule needs a best move equal to the easy move, a score at most 20 below the reference and
// more than an eighth of the target used.
TEST(StopRules, EasyMoveRule) {
  for (const RuleCase& c : {
           RuleCase{"easy move best, past an eighth", 4, 188, 80, 1},
           RuleCase{"an eighth is not past it", 4, 187, 80, 0},
           RuleCase{"score more than 20 down", 4, 1000, 79, 0},
           RuleCase{"depth 3", 3, 700, 100, 0, 1},
           RuleCase{"depth 2", 2, 700, 100, 0, 0},
       }) {
    SearchControl sc = clock_search(c.depth, 1500, c.score, 100);
    sc.easy_move = sc.best_move = 0x31c;
    EXPECT_EQ(kerbo::easy_move_rule(sc, c.depth, c.elapsed), c.answer()) << c.what;
    if (c.elapsed < 750) {  // before the iteration rule could stop it
      EXPECT_EQ(kerbo::iteration_start_rules(sc, c.depth, c.elapsed), c.answer()) << c.what;
    }
    sc.best_move = 0x30c;  // another move is best now
    EXPECT_EQ(kerbo::easy_move_rule(sc, c.depth, c.elapsed), 0) << c.what;
    // Two zeros are equal as well, so this checks that an unset easy move does not count as a
    // match.
    sc.easy_move = sc.best_move = 0;
    EXPECT_EQ(kerbo::easy_move_rule(sc, c.depth, c.elapsed), 0) << c.what;
  }
}

// A score above the reference may stop past the target, one up to 19 below it only past twice the
// target. A drop of 20 already blocks the stop here, whereas the iteration rule still accepts it
// past the target.
TEST(StopRules, RootMoveRule) {
  for (const RuleCase& c : {
           RuleCase{"score up, past the target", 2, 1501, 101, 1},
           RuleCase{"score up, at the target", 2, 1500, 500, 0},
           RuleCase{"score held, past the target only", 5, 2999, 100, 0},
           RuleCase{"score held, past twice the target", 5, 3001, 100, 1},
           RuleCase{"score 19 down, past twice the target", 5, 3001, 81, 1},
           RuleCase{"score 20 down, past twice the target", 5, 3001, 80, 0},
           RuleCase{"depth 1", 1, 100000, 500, 0},
       }) {
    const SearchControl sc = clock_search(c.depth, 1500, c.score, 100);
    EXPECT_EQ(kerbo::root_move_rule(sc, c.elapsed), c.expected) << c.what;
  }
}

// From depth 2 a mate score stops at any time and with any bound. Other scores must be above the
// reference, past the target and not an upper bound (bound 2).
TEST(StopRules, RootResultRule) {
  struct Case {
    const char* what;
    int32_t depth;
    uint32_t elapsed;
    int32_t score;
    int32_t bound;
    int expected;
  };
  for (const Case& c : {
           Case{"a new mate stops at once", 2, 0, 29995, 1, 1},
           Case{"a new mate as an upper bound too", 2, 0, 29995, 2, 1},
           Case{"28000 is no mate", 2, 10, 28000, 0, 0},
           Case{"better and exact, past the target", 3, 1501, 101, 0, 1},
           Case{"better as a lower bound, past the target", 3, 1501, 101, 1, 1},
           Case{"an upper bound does not stop", 3, 100000, 101, 2, 0},
           Case{"not above the reference", 3, 100000, 100, 0, 0},
           Case{"before the target", 3, 1500, 500, 0, 0},
           Case{"depth 1", 1, 100000, 29995, 0, 0},
       }) {
    const SearchControl sc = clock_search(c.depth, 1500, c.score, 100, c.bound);
    EXPECT_EQ(kerbo::root_result_rule(sc, c.elapsed), c.expected) << c.what;
  }
}

TEST(StopRules, SoftRulesNeverStopFixedLimitsOrPondering) {
  // A mate score, a matching easy move and 100000 ms would stop the search under the ordinary
  // rules, so a 0 below comes from the flag alone.
  SearchControl sc = clock_search(8, 1500, 29995, 100);
  sc.easy_move = sc.best_move = 0x31c;
  for (int variant = 0; variant < 2; ++variant) {
    // Working on a fresh copy keeps the flag of the first variant out of the second.
    SearchControl v = sc;
    (variant == 0 ? v.fixed_limits : v.pondering) = 1;
    EXPECT_EQ(kerbo::iteration_start_rules(v, 8, 100000), 0) << variant;
    EXPECT_EQ(kerbo::root_move_rule(v, 100000), 0) << variant;
    EXPECT_EQ(kerbo::root_result_rule(v, 100000), 0) << variant;
  }
}

TEST(StopRules, DepthLimitCompletesTheLastIteration) {
  SearchControl sc{};
  sc.fixed_limits = 1;
  sc.depth_limit = 6;
  // The limit is inclusive: iteration 6 may still run, and iteration 7 is refused even at 0 ms.
  EXPECT_EQ(kerbo::depth_limit_rule(sc, 6), 0);
  EXPECT_EQ(kerbo::depth_limit_rule(sc, 7), 1);
  EXPECT_EQ(kerbo::iteration_start_rules(sc, 7, 0), 1);
  sc.depth_limit = 0;  // "nodes", "movetime", "mate", "infinite"
  EXPECT_EQ(kerbo::depth_limit_rule(sc, 64), 0);
}

// A reference of 28000 is already kept, although the root result rule does not take a score of
// 28000 for a mate.
TEST(StopRules, ReferenceFollowsTheScoreUnlessAMate) {
  struct Case {
    int32_t reference;
    int32_t expected;
  };
  for (const Case& c : {Case{-500, 42}, Case{27999, 42}, Case{28000, 28000}, Case{29995, 29995}}) {
    SearchControl sc = clock_search(4, 1500, 42, c.reference);
    kerbo::update_reference_score(sc);
    EXPECT_EQ(sc.reference_score, c.expected) << c.reference;
  }
}

// The easy move allows a drop of 19 at most, so 81 stops at 251 ms while 80 does not stop even at
// 5000 ms.
TEST(StopRules, PonderhitRule) {
  // Target 2000: T/8 = 250, 2T = 4000; reference 100.
  struct Case {
    const char* what;
    uint32_t elapsed;
    int32_t score;
    int32_t bound;
    bool easy;
    int expected;
  };
  for (const Case& c : {
           Case{"5 s in, score above the reference", 5000, 150, 0, false, 1},
           Case{"5 s in, score 30 below", 5000, 70, 0, false, 0},
           Case{"5 s in, failing low", 5000, 150, 2, false, 0},
           Case{"score held, past twice the target", 4001, 100, 0, false, 1},
           Case{"score held, at twice the target", 4000, 100, 0, false, 0},
           Case{"score above, before the target", 2000, 150, 1, false, 0},
           Case{"easy move past an eighth", 251, 81, 0, true, 1},
           Case{"easy move at an eighth", 250, 81, 0, true, 0},
           Case{"easy move, score 20 down", 5000, 80, 0, true, 0},
       }) {
    SearchControl sc = clock_search(6, 2000, c.score, 100, c.bound);
    if (c.easy) sc.easy_move = sc.best_move = 0x31c;
    EXPECT_EQ(kerbo::ponderhit_rule(sc, c.elapsed), c.expected) << c.what;
    // Fixed limits must override even the rows that have just stopped.
    sc.fixed_limits = 1;
    EXPECT_EQ(kerbo::ponderhit_rule(sc, c.elapsed), 0) << c.what;
  }
}

// A node limit or move time of 0 means none is set. The maximum time counts only for a clock
// search that is not pondering, which is why the first row goes on at 100000 ms.
TEST(StopRules, PollLimits) {
  struct Case {
    const char* what;
    uint32_t fixed;
    uint32_t pondering;
    uint64_t node_limit;
    uint32_t move_time;
    uint64_t nodes;
    uint32_t elapsed;
    int expected;
  };
  for (const Case& c : {
           Case{"nodes: below the limit", 1, 0, 100000, 0, 99999, 100000, 0},
           Case{"nodes: at the limit", 1, 0, 100000, 0, 100000, 0, 1},
           Case{"movetime: before it", 1, 0, 0, 500, 1u << 30, 499, 0},
           Case{"movetime: reached", 1, 0, 0, 500, 0, 500, 1},
           Case{"depth, mate, infinite: never", 1, 0, 0, 0, 1u << 30, 1u << 30, 0},
           Case{"clock: before the maximum", 0, 0, 0, 0, 1u << 30, 5999, 0},
           Case{"clock: at the maximum", 0, 0, 0, 0, 0, 6000, 1},
           Case{"clock: pondering is never stopped by time", 0, 1, 0, 0, 0, 1u << 30, 0},
       }) {
    SearchControl sc = clock_search(6, 1500, 0, 0);  // max_time 6000
    sc.fixed_limits = c.fixed;
    sc.pondering = c.pondering;
    sc.node_limit = c.node_limit;
    sc.move_time = c.move_time;
    EXPECT_EQ(kerbo::poll_limit_rule(sc, c.nodes, c.elapsed), c.expected) << c.what;
  }
}

}  // namespace
