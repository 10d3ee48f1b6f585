/*
 * Checks how a "go" line becomes the limits and times of a search, and when a ponderhit ends one.
 * Number parsing comes first, then whole lines through uci_go, then the time division and the stop
 * rule alone. Apart from the parser's, the tests work on the global search_control: they preset
 * it, make one call and compare. The side in game_record picks the clock, so it is set before
 * uci_go runs.
 */
#include "uci/go_command.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/build_config.h"
#include "support/one_tick.h"
#include "uci/decimal_text.h"
#include "uci/game_record.h"
#include "uci/search_control.h"
#include "uci/stop_rules.h"
#include "uci/time_alloc.h"

namespace {

using kerbo::search_control;

// After the keyword, blanks are skipped, a sign is taken and digits are read up to the first other
// character. No digits give 0, and a number outside int32_t becomes the nearer limit. In
// "movetime\t500 x" the tab belongs to the keyword, so the number is looked for at "x".
TEST(GoCommand, NumbersFollowTheAtoiRules) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"wtime 62000", 62000},
      {"wtime  -15 btime 3", -15},
      {"depth +7x", 7},
      {"nodes abc", 0},
      {"nodes", 0},
      {"movetime\t500 x", 0},  // only a blank ends the keyword
      {"mate 99999999999", std::numeric_limits<int32_t>::max()},
      {"mate -99999999999", std::numeric_limits<int32_t>::min()},
  };
  for (const auto& c : cases) EXPECT_EQ(kerbo::parse_int_after_keyword(c.text), c.value) << c.text;
  EXPECT_EQ(kerbo::parse_decimal_int(" \t\n-2147483648"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(kerbo::parse_decimal_int("2147483647"), std::numeric_limits<int32_t>::max());
}

// Rows are filled by position, so a field added or moved here shifts the numbers in the table.
// Where fixed_limits is 1 the times must stay untouched: such a search gets no share of the clock.
struct GoCase {
  const char* line;
  uint32_t side;  // side to move in the game record
  uint32_t pondering, infinite, fixed_limits, move_time;
  int32_t depth_limit, mate_moves;
  uint64_t node_limit;
  uint32_t target_time, max_time;  // 111 and 222 when the old values must stay
  // Before 5.15 the usable time is the own time less 1 s (1 ms under 2 s) instead of 2 s
  // (1 ms at 3 s or less).
  uint32_t target_before_515, max_before_515;
};

// Without moves to go, the target is a fortieth of the usable time plus half the increment, and
// the maximum is four times that: 8000 / 40 + 500 = 700, and 2800. Pondering adds a quarter, 1500
// to 1875. The maximum is capped at the usable time and the target at half the maximum, hence
// 60000 and 30000 for the largest increment.
TEST(GoCommand, FillsTheSearchControl) {
  const GoCase cases[] = {
      {"go movestogo 40 wtime 62000 btime 62000", 0, 0, 0, 0, 0, 0, 0, 0, 1500, 6000, 1525, 6100},
      {"go wtime 62000 btime 62000", 0, 0, 0, 0, 0, 0, 0, 0, 1500, 6000, 1525, 6100},
      {"go wtime 62000 btime 62000 winc 500 binc 500", 0, 0, 0, 0, 0, 0, 0, 0, 1750, 7000, 1775, 7100},
      {"go wtime 10000 btime 62000 winc 1000", 0, 0, 0, 0, 0, 0, 0, 0, 700, 2800, 725, 2900},
      {"go wtime 1000 btime 10000 binc 1000", 1, 0, 0, 0, 0, 0, 0, 0, 700, 2800, 725, 2900},  // Black's clock
      {"go ponder wtime 62000 btime 62000", 0, 1, 0, 0, 0, 0, 0, 0, 1875, 7500, 1906, 7624},
      {"go wtime 3000 btime 3000 winc 5000", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1000, 2000},
      {"go wtime 3001 btime 3000", 0, 0, 0, 0, 0, 0, 0, 0, 25, 100, 50, 200},
      {"go wtime -5000 btime 3000", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
       0},  // a flagged clock is no time, not days
      {"go wtime 62000 winc -800", 0, 0, 0, 0, 0, 0, 0, 0, 1500, 6000, 1525, 6100},
      {"go movestogo -1 wtime 62000", 0, 0, 0, 0, 0, 0, 0, 0, 1500, 6000, 1525,
       6100},  // as without moves to go
      {"go wtime 62000 winc 2147483647", 0, 0, 0, 0, 0, 0, 0, 0, 30000, 60000, 30500,
       61000},  // 4 T must not wrap
      {"go movestogo 1 wtime 1100002000", 0, 0, 0, 0, 0, 0, 0, 0, 550000000, 1100000000, 550000500,
       1100001000},
      {"go searchmoves e2e4", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // no clock: stopped at the first poll
      {"go btime 62000 winc 1000", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1},  // White's clock missing: t = 1
      {"go wtime 90000", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},            // Black's clock missing
      {"go movestogo 0 wtime 62000", 0, 0, 0, 0, 0, 0, 0, 0, 1500, 6000, 1525, 6100},
      {"go infinite", 0, 0, 1, 1, 0, 0, 0, 0, 111, 222, 111, 222},
      {"go depth 6 wtime 62000", 0, 0, 0, 1, 0, 6, 0, 0, 111, 222, 111, 222},
      {"go nodes 100000", 0, 0, 0, 1, 0, 0, 0, 100000, 111, 222, 111, 222},
      {"go nodes 4294967295", 0, 0, 0, 1, 0, 0, 0, 0x7FFFFFFFu, 111, 222, 111, 222},
      {"go nodes -1 movetime -5 depth -2 mate -3", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
       0},                                                 // no limits, no clock
      {"go depth 0", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // what the benchmark sends for a depth-0 record
      {"go mate 3", 0, 0, 0, 1, 0, 0, 3, 0, 111, 222, 111, 222},
      {"go movetime 2500", 0, 0, 0, 1, 2500, 0, 0, 0, 111, 222, 111, 222},
      {"go ponder infinite depth 4", 0, 1, 1, 1, 0, 4, 0, 0, 111, 222, 111, 222},
  };
  for (const GoCase& c : cases) {
    SCOPED_TRACE(c.line);
    // Leftovers of an earlier search. No row expects a 9, and fixed_limits starts as the opposite
    // of the expected value, so a field that uci_go forgets to set or clear fails the case.
    search_control.target_time = 111;
    search_control.max_time = 222;
    search_control.pondering = search_control.infinite = 1;
    search_control.depth_limit = search_control.mate_moves = 9;
    search_control.move_time = 9;
    search_control.node_limit = 9;
    search_control.fixed_limits = 1 - c.fixed_limits;
    kerbo::game_record.positions[kerbo::game_record.ply].side = c.side;
    kerbo::uci_go(c.line);
    EXPECT_EQ(search_control.pondering, c.pondering);
    EXPECT_EQ(search_control.infinite, c.infinite);
    EXPECT_EQ(search_control.fixed_limits, c.fixed_limits);
    EXPECT_EQ(search_control.move_time, c.move_time);
    EXPECT_EQ(search_control.depth_limit, c.depth_limit);
    EXPECT_EQ(search_control.mate_moves, c.mate_moves);
    EXPECT_EQ(search_control.node_limit, c.node_limit);
    const bool reserve_2s = kerbo::build::kBuild >= 515;
    EXPECT_EQ(search_control.target_time, reserve_2s ? c.target_time : c.target_before_515);
    EXPECT_EQ(search_control.max_time, reserve_2s ? c.max_time : c.max_before_515);
  }
  // The record and the control outlive this test, so the pondering of the last row must not reach
  // later tests in the process.
  kerbo::game_record.positions[kerbo::game_record.ply].side = 0;
  search_control.pondering = 0;
}

// With T = usable / moves_to_go, the maximum is the smaller of 4 T and the usable time less T / 2
// for each later move; the target is the smaller of T and half the maximum. For 3 moves and 9000,
// T is 3000, the maximum 9000 - 3000 = 6000 and the target 3000.
TEST(TimeAllocation, MovesToGoKeepsHalfATargetForEveryFurtherMove) {
  const struct {
    uint32_t moves_to_go, usable, target, max_time;
  } cases[] = {
      {40, 60000, 1500, 6000},   // 60000 - 750 * 39 is larger than 4 T
      {1, 60000, 30000, 60000},  // the last move may use everything
      {2, 10000, 3750, 7500},    // 4 T capped at 10000 - 2500, then T at half of that
      {3, 9000, 3000, 6000},     // capped at 9000 - 1500 * 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moves_to_go);
    kerbo::time_alloc_movestogo(c.moves_to_go, c.usable);
    EXPECT_EQ(search_control.target_time, c.target);
    EXPECT_EQ(search_control.max_time, c.max_time);
  }
}

}  // namespace

namespace {

// The target is 2000 in each row. A score above the reference stops after it, an equal one only
// after 4000. A best move that is also the easy move stops after 2000 / 8 = 250, even with a score
// 10 below the reference: at 400, but not at 150.
TEST(StopRules, PonderhitStopsOnlyWhenEnoughTimeWasUsed) {
  const struct {
    const char* name;
    uint32_t fixed_limits;
    int32_t score, bound;
    uint32_t elapsed;
    uint32_t easy_move, best_move;
    int stop;
  } cases[] = {
      {"score above the reference after the target", 0, 10, 0, 5000, 0, 0, 1},
      {"fixed limits never", 1, 10, 0, 5000, 0, 0, 0},
      {"score 30 below the reference", 0, -30, 0, 5000, 0, 0, 0},
      {"upper bound", 0, 10, 2, 5000, 0, 0, 0},
      {"before the target", 0, 10, 0, 1500, 0, 0, 0},
      {"equal score after the target", 0, 0, 0, 3000, 0, 0, 0},
      {"equal score after twice the target", 0, 0, 0, 4500, 0, 0, 1},
      {"easy move after an eighth", 0, -10, 1, 400, 77, 77, 1},
      {"easy move too early", 0, -10, 1, 150, 77, 77, 0},
      {"best move is not the easy move", 0, -10, 1, 400, 77, 78, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    search_control.fixed_limits = c.fixed_limits;
    search_control.reference_score = 0;
    search_control.score = c.score;
    search_control.bound = c.bound;
    search_control.target_time = 2000;
    search_control.easy_move = c.easy_move;
    search_control.best_move = c.best_move;
    // No row expects -1, so a callback that never ran cannot pass.
    int stop = -1;
    kerbo::test::in_one_tick([&](uint32_t now) {
      search_control.start_time = now - c.elapsed;
      stop = kerbo::ponderhit_should_stop();
    });
    EXPECT_EQ(stop, c.stop);
  }
}

}  // namespace
