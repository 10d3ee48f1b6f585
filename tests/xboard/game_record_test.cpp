#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "xboard/fen_text.h"
#include "xboard/game_record.h"
#include "xboard/game_rules_427.h"
#include "core/forms/xb_transposition_table.h"

namespace kerbo {
namespace {

constexpr bool k50x = build::kBuild >= 500;

// The record after the man on from goes to to: a quiet move (the counter runs on).
XbPositionRecord after(const XbPositionRecord& r, Square from, Square to) {
  XbPositionRecord next = r;
  next.board[to] = next.board[from];
  next.board[from] = ' ';
  next.side = 1 - r.side;
  ++next.fifty;
  return next;
}

class XbGame : public ::testing::Test {
 protected:
  void SetUp() override {
    xb_game_construct();
    xb_game_set_start(&kXbStartRecord);
    generation_ = xb_hash_table.generation;
  }

  // The table resets the game asked of the position object: each opens a new generation.
  int table_resets() const { return static_cast<uint8_t>(xb_hash_table.generation - generation_); }
  uint8_t generation_ = 0;

  // Plays the move on the current record and records it permanently.
  static void play(Square from, Square to, int32_t score = 0, int fritz = 0) {
    const XbPositionRecord next = after(xb_game.records[xb_game.current_ply], from, to);
    ASSERT_EQ(xb_game_record_move(score, make_move_word(from, to), next, 0, fritz), 1);
  }
  // Knights out and back: the start position again after four plies.
  static void knights_out_and_back() {
    play(6, 21);
    play(62, 45);
    play(21, 6);
    play(45, 62);
  }
  // Records with alternating sides from White at ply 0 up to the given current ply.
  static void alternate_sides(int32_t current) {
    for (int32_t p = 0; p <= current; ++p) xb_game.records[p].side = p % 2;
    xb_game.current_ply = xb_game.working_ply = current;
  }
};

TEST_F(XbGame, ConstructAndStart) {
  xb_game.scores[3] = 7;
  xb_game.moves[3] = 9;
  xb_game.engine_side = WHITE;
  xb_game.engine_ms = xb_game.opponent_ms = 1;
  xb_game.current_ply = xb_game.working_ply = 5;
  xb_game.increment_ms = xb_game.moves_per_control = xb_game.base_ms = 2;
  XbPositionRecord start{};
  start.side = BLACK;
  xb_game_set_start(&start);
  EXPECT_EQ(xb_game.engine_side, BLACK);
  EXPECT_EQ(xb_game.engine_ms, 300000);
  EXPECT_EQ(xb_game.opponent_ms, 300000);
  EXPECT_EQ(xb_game.base_ms, 300000);
  EXPECT_EQ(xb_game.current_ply | xb_game.working_ply | xb_game.increment_ms | xb_game.moves_per_control, 0);
  EXPECT_EQ(xb_game.records[0].side, BLACK);
  EXPECT_EQ(xb_game.scores[3], 7);  // scores and moves stay
  EXPECT_EQ(xb_game.moves[3], 9u);
  xb_game_set_start(nullptr);
  EXPECT_EQ(xb_game.records[0].side, BLACK);

  xb_game_construct();
  EXPECT_EQ(xb_game.scores[3], 0);
  EXPECT_EQ(xb_game.moves[3], 0u);
  EXPECT_EQ(xb_game.records[0].side, 0);
  EXPECT_EQ(xb_game.engine_side, BLACK);
  EXPECT_EQ(xb_game.engine_ms, 300000);
}

TEST_F(XbGame, RecordMovePermanentTemporaryAndFritz) {
  play(12, 28, 15);
  EXPECT_EQ(xb_game.current_ply, 1);
  EXPECT_EQ(xb_game.working_ply, 1);
  EXPECT_EQ(xb_game.scores[0], 15);
  EXPECT_EQ(xb_game.moves[0], make_move_word(12, 28));
  EXPECT_EQ(xb_game.records[1].board[28], 'P');

  // A ponder search's reply goes to the working ply only.
  const XbPositionRecord reply = after(xb_game.records[1], 52, 36);
  ASSERT_EQ(xb_game_record_move(0, make_move_word(52, 36), reply, 1, 0), 1);
  EXPECT_EQ(xb_game.current_ply, 1);
  EXPECT_EQ(xb_game.working_ply, 2);
  EXPECT_EQ(xb_game.moves[1], make_move_word(52, 36));
  EXPECT_EQ(xb_game.records[2].board[36], 'p');
  EXPECT_EQ(xb_game_score_two_plies_back(), 15);

  // In fritz mode the move behind a new one is cleared; outside it stays.
  xb_game.working_ply = 1;
  xb_game.moves[2] = 77;
  play(52, 36, 0, 0);
  EXPECT_EQ(xb_game.moves[2], 77u);
  xb_game.current_ply = xb_game.working_ply = 1;
  play(52, 36, 0, 1);
  EXPECT_EQ(xb_game.moves[2], 0u);
}

TEST_F(XbGame, RecordMoveRefusesAtTheEnd) {
  for (int32_t p = 0; p < kXbGamePlies - 1; ++p)
    ASSERT_EQ(xb_game_record_move(p, 1, kXbStartRecord, 0, 1), 1) << p;
  ASSERT_EQ(xb_game.current_ply, kXbGamePlies - 1);
  const XbGameRecord before = xb_game;
  EXPECT_EQ(xb_game_record_move(5, 2, XbPositionRecord{}, 0, 1), 0);
  EXPECT_EQ(xb_game_record_move(5, 2, XbPositionRecord{}, 1, 1), 0);
  EXPECT_EQ(std::memcmp(&before, &xb_game, sizeof xb_game), 0);
  // A temporary reply needs the same room behind the working ply.
  xb_game.current_ply = xb_game.working_ply = kXbGamePlies - 2;
  EXPECT_EQ(xb_game_record_move(5, 2, kXbStartRecord, 1, 0), 1);
  EXPECT_EQ(xb_game_record_move(5, 2, kXbStartRecord, 1, 0), 0);
  EXPECT_EQ(xb_game.working_ply, kXbGamePlies - 1);
}

TEST_F(XbGame, ReversibleSegment) {
  const int32_t fifty[] = {0, 1, 2, 0, 1, 2, 3};
  for (int32_t p = 0; p < 7; ++p) xb_game.records[p].fifty = fifty[p];
  struct Case {
    int32_t working, first;
  };
  // The working record itself never ends the walk.
  const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 3}, {6, 3}};
  for (const Case& c : cases) {
    xb_game.working_ply = c.working;
    const XbGameSegment s = xb_game_reversible_segment();
    EXPECT_EQ(s.last, &xb_game.records[c.working]) << c.working;
    EXPECT_EQ(s.first, &xb_game.records[c.first]) << c.working;
  }
}

TEST_F(XbGame, TimeBudgetPerFamily) {
  struct Case {
    const char* name;
    int32_t engine_ms, increment_ms, moves_per_control, base_ms, working_ply;
    int ponder, fritz;
    uint32_t soft_42x, hard_42x, soft_50x, hard_50x;
  };
  const Case cases[] = {
      {"whole game", 300000, 0, 0, 300000, 0, 0, 0, 7450, 29800, 6208, 24832},
      {"pondering", 300000, 0, 0, 300000, 0, 1, 0, 7450, 29800, 7450, 29800},
      {"increment", 300000, 2000, 0, 300000, 9, 0, 0, 7450, 29800, 7208, 28832},
      {"40 moves, period start", 300000, 0, 40, 300000, 0, 0, 0, 14950, 59800, 14950, 59800},
      {"40 moves, fritz", 300000, 0, 40, 300000, 0, 0, 1, 7450, 29800, 7450, 29800},
      {"40 moves, Black's first", 300000, 0, 40, 300000, 1, 0, 0, 7450, 29800, 7450, 29800},
      {"last move of a period", 10000, 0, 40, 300000, 78, 0, 0, 4000, 8000, 4000, 8000},
      {"second period start", 10000, 0, 40, 300000, 80, 0, 0, 7700, 30800, 7700, 30800},
      {"clock at the reserve", 2000, 0, 0, 300000, 0, 0, 0, 1, 4, 0, 1},
      // Fewer milliseconds than moves left: still a limit, never 0 (which means none).
      {"40 moves, clock at the reserve", 2000, 0, 40, 300000, 2, 0, 0, 0, 1, 0, 1},
      {"clock below zero", -5000, 0, 0, 300000, 0, 0, 0, 1, 4, 0, 1},
      {"increment below zero", 300000, -10000, 0, 300000, 0, 0, 0, 7450, 29800, 1208, 4832},
      {"increment far below zero", 300000, -100000, 0, 300000, 0, 0, 0, 7450, 29800, 1, 4},
      {"moves per control below zero", 300000, 0, -40, 300000, 0, 0, 0, 7450, 29800, 6208, 24832},
      // A base below zero ("level 1 -5 0", "level 40 -2147483648 0") is no time.
      {"base below zero at the period's start", 1000, 0, 1, -300000, 0, 0, 0, 0, 1, 0, 1},
      {"base at the 32-bit floor", 1000, 0, 40, INT32_MIN, 0, 0, 0, 0, 1, 0, 1},
      // Four times the share passes 32 bits: the hard limit must not wrap to 0 (none).
      {"increment at the 32-bit limit", 2050, INT32_MAX, 0, 300000, 0, 0, 0, 1, 4, 25, 50},
  };
  for (const Case& c : cases) {
    xb_game.engine_ms = c.engine_ms;
    xb_game.increment_ms = c.increment_ms;
    xb_game.moves_per_control = c.moves_per_control;
    xb_game.base_ms = c.base_ms;
    xb_game.working_ply = c.working_ply;
    const XbTimeBudget b = xb_game_time_budget(c.ponder, c.fritz);
    EXPECT_EQ(b.soft_ms, k50x ? c.soft_50x : c.soft_42x) << c.name;
    EXPECT_EQ(b.hard_ms, k50x ? c.hard_50x : c.hard_42x) << c.name;
  }
}

TEST_F(XbGame, ThreefoldRepetitionSkipsTheFirstRecord) {
  knights_out_and_back();
  knights_out_and_back();
  ASSERT_EQ(xb_game.current_ply, 8);
  EXPECT_FALSE(xb_game_is_threefold_repetition());  // plies 4 and 8; ply 0 is not compared
  knights_out_and_back();
  EXPECT_TRUE(xb_game_is_threefold_repetition());
  xb_game.working_ply = 11;
  EXPECT_TRUE(xb_game_is_threefold_repetition());  // plies 3, 7 and 11
  xb_game.working_ply = 0;
  EXPECT_FALSE(xb_game_is_threefold_repetition());
}

TEST_F(XbGame, ThreefoldRepetitionStopsAtTheLastIrreversibleMove) {
  knights_out_and_back();
  knights_out_and_back();
  knights_out_and_back();
  xb_game.records[6].fifty = 0;  // compared, then the walk ends: plies 12 and 8 only
  EXPECT_FALSE(xb_game_is_threefold_repetition());
  xb_game.records[6].fifty = 6;
  xb_game.records[4].fifty = 0;  // ply 4 is compared before the walk ends there
  EXPECT_TRUE(xb_game_is_threefold_repetition());
}

TEST_F(XbGame, ThreefoldRepetitionComparesSideRightsAndEnPassant) {
  knights_out_and_back();
  knights_out_and_back();
  knights_out_and_back();
  for (int field = 0; field < 4; ++field) {
    XbPositionRecord& r = xb_game.records[8];
    const XbPositionRecord saved = r;
    if (field == 0) r.castle[2] = 0;
    if (field == 1) r.ep_square = 20;
    if (field == 2) r.side = 1;
    if (field == 3) r.board[0] = 'Q';
    EXPECT_FALSE(xb_game_is_threefold_repetition()) << field;
    r = saved;
    r.fifty = 3;
    r.has_castled[0] = 1;  // neither counts
    EXPECT_TRUE(xb_game_is_threefold_repetition()) << field;
    r = saved;
  }
}

TEST_F(XbGame, FiftyMoveRuleFrom506) {
  xb_game.working_ply = 3;
  xb_game.records[3].fifty = 99;
  EXPECT_FALSE(xb_game_is_fifty_move_draw());
  xb_game.records[3].fifty = 100;
  EXPECT_EQ(xb_game_is_fifty_move_draw() != 0, build::kBuild >= 506);
  xb_game.records[3].fifty = 150;
  EXPECT_EQ(xb_game_is_fifty_move_draw() != 0, build::kBuild >= 506);
}

TEST_F(XbGame, InsufficientMaterial) {
  struct Case {
    const char* board;
    bool drawn;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w", true},    {"4k3/8/8/8/8/8/8/4KN2 w", true},
      {"4kb2/8/8/8/8/8/8/4K3 b", true},   {"4k3/8/8/8/8/8/8/3NKN2 w", false},
      {"4kn2/8/8/8/8/8/8/4KB2 w", false}, {"4k3/8/8/8/8/8/8/3BKB2 w", false},
      {"4k3/8/8/8/8/8/P7/4K3 w", false},  {"4k3/p7/8/8/8/8/8/4K3 w", false},
      {"4kq2/8/8/8/8/8/8/4K3 w", false},  {"4k3/8/8/8/8/8/8/4KR2 w", false},
  };
  for (const Case& c : cases) {
    const XbPositionRecord* r = xb_parse_board(c.board);
    ASSERT_NE(r, nullptr) << c.board;
    xb_game.records[2] = *r;
    xb_game.working_ply = 2;
    EXPECT_EQ(xb_game_is_insufficient_material() != 0, c.drawn) << c.board;
  }
}

TEST_F(XbGame, EngineSideAndTakeBacks) {
  alternate_sides(4);
  xb_game_engine_takes_side_to_move();
  EXPECT_EQ(xb_game.engine_side, WHITE);
  EXPECT_TRUE(xb_game_engine_to_move());

  struct Case {
    const char* name;
    int undo;
    int32_t ply, engine_side;
    int32_t ply_after, engine_side_after;
  };
  const Case cases[] = {
      {"remove, opponent to move at ply 1", 0, 1, WHITE, 1, WHITE},
      {"remove, engine to move at ply 6", 0, 6, WHITE, 3, WHITE},
      {"remove, opponent to move at ply 6", 0, 6, BLACK, 4, BLACK},
      {"remove, engine to move at ply 2", 0, 2, WHITE, 1, WHITE},
      {"remove, opponent to move at ply 2", 0, 2, BLACK, 0, BLACK},
      {"remove, engine to move at the start", 0, 0, WHITE, 0, WHITE},
      {"undo at ply 5", 1, 5, WHITE, 4, BLACK},
      {"undo at ply 4", 1, 4, WHITE, 3, WHITE},
      {"undo at the start", 1, 0, WHITE, 0, BLACK},
  };
  for (const Case& c : cases) {
    alternate_sides(c.ply);
    xb_game.working_ply = c.ply + 1;
    xb_game.engine_side = c.engine_side;
    c.undo ? xb_game_undo() : xb_game_remove();
    EXPECT_EQ(xb_game.current_ply, c.ply_after) << c.name;
    EXPECT_EQ(xb_game.working_ply, c.ply_after) << c.name;
    EXPECT_EQ(xb_game.engine_side, c.engine_side_after) << c.name;
  }
}

// "white" and "black" name the side to move of a board set up at the ply they came at; a
// ply played or taken back since, or a new game, leaves the position's own side.
TEST_F(XbGame, SideToSetUp) {
  struct Case {
    const char* name;
    int32_t named_at;  // the ply the side is named at (Black at even plies, White at odd)
    int32_t then_ply;  // the current ply when the board is set up
    bool undo, restart;
    Colour side;
  };
  const Case cases[] = {
      {"named at the start", 0, 0, false, false, BLACK},
      {"named after a ply", 1, 1, false, false, WHITE},
      {"a ply played since", 0, 1, false, false, BLACK},
      {"two plies played since", 0, 2, false, false, WHITE},
      {"taken back to the same ply", 2, 2, true, false, WHITE},
      {"a new game since", 0, 0, false, true, WHITE},
  };
  for (const Case& c : cases) {
    xb_game_set_start(&kXbStartRecord);
    alternate_sides(6);
    xb_game.current_ply = c.named_at;
    EXPECT_EQ(xb_game_side_to_set_up(), c.named_at % 2) << c.name;  // nothing named yet
    xb_game_name_side_to_move(c.named_at % 2 == 0 ? BLACK : WHITE);
    xb_game.current_ply = c.then_ply + (c.undo ? 1 : 0);
    if (c.undo) xb_game_undo();
    if (c.restart) xb_game_set_start(&kXbStartRecord);
    EXPECT_EQ(xb_game_side_to_set_up(), c.side) << c.name;
    EXPECT_EQ(xb_game.records[xb_game.current_ply].side, xb_game.current_ply % 2) << c.name;  // untouched
  }
}

TEST_F(XbGame, PonderHit) {
  alternate_sides(4);
  ASSERT_EQ(xb_game_record_move(0, 123, kXbStartRecord, 1, 0), 1);
  EXPECT_FALSE(xb_game_is_ponder_hit(124));
  EXPECT_EQ(xb_game.current_ply, 4);
  EXPECT_EQ(xb_game.working_ply, 4);
  ASSERT_EQ(xb_game_record_move(0, 123, kXbStartRecord, 1, 0), 1);
  EXPECT_TRUE(xb_game_is_ponder_hit(123));
  EXPECT_EQ(xb_game.current_ply, 5);
  EXPECT_EQ(xb_game.working_ply, 5);
  // No temporary ply: never a hit, even for the move stored at the current ply.
  xb_game.moves[5] = 55;
  EXPECT_FALSE(xb_game_is_ponder_hit(55));
  EXPECT_EQ(xb_game.current_ply, 5);
}

// Each engine score history runs from its oldest to its newest move; the engine plays Black
// (odd plies) and the opponent has just answered its newest move. The 5.0x rule and the
// 4.2x one read the same history.
struct ResignCase {
  const char* name;
  std::vector<int32_t> engine_scores;
  int32_t opponent_ms;
  bool resign_50x, resign_427;
};

TEST_F(XbGame, ResignRules) {
  const ResignCase cases[] = {
      {"falling, opponent has time", {-100, -700, -1500, -2500, -4500}, 300000, true, true},
      {"falling, opponent short of time", {-100, -700, -1500, -2500, -4500}, 30000, false, true},
      {"mated, opponent has 30 s", {-650, -700, -800, -900, -29990}, 30000, true, true},
      {"mated, opponent has 20 s", {-650, -700, -800, -900, -29990}, 20000, false, true},
      {"newest score above -600", {-100, -700, -1500, -2500, -500}, 300000, false, true},
      {"lost but not falling", {-5000, -5000, -5000, -5000, -5000}, 300000, false, false},
      {"too short a history", {-700, -5000}, 300000, false, false},
      {"recovering", {-3000, -2000, -1000, -700, -650, -640, -630, -620}, 300000, false, false},
      // Five falls among the last eight scores; the two older ones would make it seven.
      {"only the last eight count",
       {-630, -640, -650, -650, -650, -650, -660, -670, -680, -690, -700},
       300000,
       false,
       true},
      {"no move yet", {}, 300000, false, false},
  };
  for (const ResignCase& c : cases) {
    xb_game_construct();
    const int32_t plies = static_cast<int32_t>(2 * c.engine_scores.size());
    alternate_sides(plies);
    for (size_t k = 0; k < c.engine_scores.size(); ++k) xb_game.scores[2 * k + 1] = c.engine_scores[k];
    xb_game.engine_side = BLACK;
    xb_game.opponent_ms = c.opponent_ms;
    EXPECT_EQ(xb_game_should_resign() != 0, c.resign_50x) << c.name;
    EXPECT_EQ(xb_should_resign_427() != 0, c.resign_427) << c.name;
    // Asked at the engine's own turn, the same scores give the same answers.
    if (plies > 0) {
      xb_game.current_ply = plies - 1;
      EXPECT_EQ(xb_game_should_resign() != 0, c.resign_50x) << c.name;
      EXPECT_EQ(xb_should_resign_427() != 0, c.resign_427) << c.name;
    }
  }
}

TEST_F(XbGame, AcceptRecordedMove) {
  for (Square s = 8; s < 14; ++s) play(s, s + 8);  // six plies of a continuation
  const MoveCode continuation[] = {xb_game.moves[0], xb_game.moves[1], xb_game.moves[2],
                                   xb_game.moves[3], xb_game.moves[4], xb_game.moves[5]};
  xb_game.current_ply = xb_game.working_ply = 2;
  EXPECT_TRUE(xb_game_accept_recorded_move(continuation[2]));
  EXPECT_EQ(xb_game.current_ply, 3);
  EXPECT_EQ(xb_game.working_ply, 3);
  EXPECT_EQ(table_resets(), 0);

  EXPECT_FALSE(xb_game_accept_recorded_move(continuation[4]));
  EXPECT_EQ(xb_game.current_ply, 3);
  EXPECT_EQ(xb_game.moves[3], 0u);
  EXPECT_EQ(table_resets(), 1);
  // 5.00 to 5.03 clear the continuation to its end, later builds the current move only.
  const MoveCode kept = kOffRecordMoveClearsContinuation ? 0 : continuation[4];
  EXPECT_EQ(xb_game.moves[4], kept);
  EXPECT_EQ(xb_game.moves[5], kOffRecordMoveClearsContinuation ? 0 : continuation[5]);
  EXPECT_EQ(xb_game.moves[2], continuation[2]);

  // Nothing recorded: nothing to follow, no table reset, and a zero move is no match.
  EXPECT_FALSE(xb_game_accept_recorded_move(0));
  EXPECT_FALSE(xb_game_accept_recorded_move(continuation[3]));
  EXPECT_EQ(xb_game.current_ply, 3);
  EXPECT_EQ(table_resets(), 1);
}

TEST_F(XbGame, AcceptRecordedMoveAtTheLastRecord) {
  xb_game.current_ply = xb_game.working_ply = kXbGamePlies - 1;
  xb_game.moves[kXbGamePlies - 1] = 99;
  EXPECT_FALSE(xb_game_accept_recorded_move(99));  // no record behind it to step to
  EXPECT_EQ(xb_game.current_ply, kXbGamePlies - 1);
  EXPECT_EQ(xb_game.engine_side, BLACK);
}

}  // namespace
}  // namespace kerbo
