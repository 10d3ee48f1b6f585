// The evaluation rules that differ by build, each case with the answer of every form: the
// statuses the search acts on, the legality step and the check mark, the tablebase step,
// the pawn-ending path, the rook-and-minor rule, and the rules of the 4.2x and first builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/engine.h"
#include "core/evaluation.h"
#include "core/king_shelter.h"
#include "core/make_move.h"
#include "core/passed_pawns.h"
#include "core/pawn_evaluator.h"
#include "core/piece_terms.h"
#include "core/search_flags.h"
#include "core/tablebase_wrapper.h"
#include "support/eval_position.h"
#include "support/by_build.h"
#include "support/scripted_tablebase_kit.h"
#include "support/core_hooks_stub.h"
#include "tbkit/tablebase_kit.h"

namespace kerbo {
namespace {

using testing::by_build;
using testing::load_fen;
using testing::no_move;
using testing::scripted_tablebase_value;
using testing::square_of;
using testing::stub;

class EvaluationFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_draw_ = engine.draw_score;
    saved_men_ = engine.tb_men;
    saved_max_ply_ = search_flags.max_ply;
    search_flags.max_ply = kNormalMaxPly;  // no mate search unless a case sets one
    saved_services_ = tablebase_services;
    testing::stub_reset(0);
  }
  void TearDown() override {
    engine.draw_score = saved_draw_;
    engine.tb_men = saved_men_;
    search_flags.max_ply = saved_max_ply_;
    tablebase_services = saved_services_;
    testing::stub_reset(0);
  }

  static Score eval_at_root(int side, int32_t& status) {
    MoveListEntry previous = no_move();
    return evaluate(side, -kInfinity, 1, 0, previous, status);
  }
  // The lazy sum at ply 1 (piece terms carried as 0, the bound far away), with the move
  // that led here given.
  static Score lazy_sum(int side, int32_t& status, Move previous_move = 0) {
    piece_terms[0] = 0;
    MoveListEntry previous{0, previous_move};
    return evaluate(side, -kInfinity, 9, 1, previous, status);
  }
  // What the sum adds up before the rules of the builds: material and placement, the move,
  // the pawn terms and the bishop pair, from side's view, at ply 1 with no piece terms.
  static Score plain_sum(int side) {
    eval_stage = game_stage();
    const int other = 1 - side;
    Score e = pos.lists.pst_sum[side] - pos.lists.pst_sum[other] + 10 + eval_pawn_structure(side);
    if (eval_stage > 1 && (pawn_eval.passed_files[WHITE] | pawn_eval.passed_files[BLACK]))
      e += eval_passed_pawns(side);
    if (eval_stage < 9) e += eval_king_shelter(side);
    if (pos.lists.piece_count[piece_code(BISHOP, side)] > 1) e += 20;
    if (pos.lists.piece_count[piece_code(BISHOP, other)] > 1) e -= 20;
    return e;
  }

 private:
  int32_t saved_draw_ = 0;
  int32_t saved_men_ = 0;
  int32_t saved_max_ply_ = kNormalMaxPly;
  const TablebaseServices* saved_services_ = nullptr;
};

// The numbers the search reads: from 5.53 five statuses; before, 1 for every final score
// and 2 for a draw or a mate-search leaf.
TEST_F(EvaluationFormsTest, StatusNumbers) {
  int32_t status = -1;
  eval_at_root(load_fen("4k3/8/8/8/8/8/8/4K3 w - -"), status);
  EXPECT_EQ(status, 2);  // material draw

  load_fen("4k3/8/3b4/8/8/8/8/4R1K1 w - -");
  MoveListEntry pinned{0, make_move_word(square_of("e7"), square_of("d6"))};
  EXPECT_EQ(evaluate(WHITE, 0, 1, 1, pinned, status), kInfinity);
  EXPECT_EQ(status, by_build<int32_t>({{553, 3}, {0, 1}}));

  search_flags.max_ply = 5;
  const int side = load_fen("R5k1/5pp1/7p/8/8/8/8/6K1 b - -");
  MoveListEntry check{0, make_move_word(square_of("a1"), square_of("a8")) | MOVE_CHECK};
  evaluate(side, 0, 1, 6, check, status);
  EXPECT_EQ(status, by_build<int32_t>({{553, 4}, {0, 2}}));
  search_flags.max_ply = kNormalMaxPly;

  if (kHasMinorEndingRules) {
    eval_at_root(load_fen("7k/8/8/8/8/8/7P/4KB2 w - -"), status);  // neither side can win
    EXPECT_EQ(status, by_build<int32_t>({{553, 2}, {0, 1}}));
  }
}

// Only the build's normal ply limit (32 in the first builds, 64 in the later ones) is no mate
// search: there the sum goes on past the piece-square values to the pawn terms and beyond;
// under any other limit a node counts its piece-square values alone.
TEST_F(EvaluationFormsTest, NormalPlyLimitEvaluatesInFull) {
  const int side = load_fen("k7/8/8/7P/8/8/8/4KR2 w - -");  // a rook and a passer out of reach
  const Score material = pos.lists.pst_sum[side] - pos.lists.pst_sum[1 - side];
  int32_t status = -1;
  ASSERT_EQ(search_flags.max_ply, kNormalMaxPly);
  const Score full = lazy_sum(side, status);
  EXPECT_EQ(status, EVAL_GO_ON);
  EXPECT_EQ(full, plain_sum(side));
  eval_stage = game_stage();
  EXPECT_NE(eval_passed_pawns(side), 0);
  search_flags.max_ply = kNormalMaxPly - 1;
  EXPECT_EQ(lazy_sum(side, status), material);
  EXPECT_EQ(status, EVAL_GO_ON);
}

// Before 5.53 the move is illegal whenever the king of the side that made it stands
// attacked; from 5.53 only a line through the move's origin is looked at (the generator
// never leaves a king in check otherwise).
TEST_F(EvaluationFormsTest, LegalityStep) {
  // Black to move; White's king on e1 is attacked by the knight on d3 and White played
  // a2-a3, which is on no line with its king.
  const int side = load_fen("4k3/8/8/8/8/3n4/P7/4K3 b - -");
  MoveListEntry previous{0, make_move_word(square_of("a2"), square_of("a3"))};
  int32_t status = -1;
  const Score v = evaluate(side, 0, 1, 1, previous, status);
  if (kHasLegalityTests) {
    EXPECT_EQ(status, EVAL_GO_ON);
    EXPECT_NE(v, kInfinity);
  } else {
    EXPECT_EQ(status, EVAL_ILLEGAL);
    EXPECT_EQ(v, kInfinity);
  }
}

// Before 5.60 the evaluation of the new position marks a move that gives check (make_move
// does from 5.60); a move that gives none stays unmarked in every build.
TEST_F(EvaluationFormsTest, CheckMarkOfThePreviousMove) {
  const struct {
    const char* fen;
    const char* from;
    const char* to;
    bool check;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/4R1K1 b - -", "a1", "e1", true},  // a rook on the king's file
      {"4k3/8/8/8/8/5N2/7P/6K1 b - -", "e1", "f3", false},
      {"4k3/8/8/1B6/8/8/7P/6K1 b - -", "a4", "b5", true},    // along the diagonal
      {"4k3/8/8/8/8/8/4N3/4R1K1 b - -", "c3", "e2", false},  // the knight stands in the line
  };
  for (const auto& c : cases) {
    const int side = load_fen(c.fen);
    MoveListEntry previous{0, make_move_word(square_of(c.from), square_of(c.to))};
    int32_t status = -1;
    evaluate(side, 0, 1, 1, previous, status);
    EXPECT_EQ(status, EVAL_GO_ON) << c.fen;
    EXPECT_EQ((previous.move & MOVE_CHECK) != 0, c.check && !kMakeMoveMarksCheck) << c.fen;
  }
}

// 5.10 to 5.59 probe through the glue at every ply; from 5.60 only near the root or inside
// the full-width search. (Before 5.10 the tablebase block probes and scores the tables at
// every ply: tablebase_block_test.cpp.)
TEST_F(EvaluationFormsTest, TablebaseStep) {
  if constexpr (build::kHasTablebaseBlock) GTEST_SKIP() << "the tablebase block's step";
  tablebase_services = &testing::scripted_kit;
  engine.tb_men = 3;
  engine.draw_score = 0;
  scripted_tablebase_value = 32000;
  const int side = load_fen("4k3/8/8/8/8/8/8/R3K3 w - -");
  const struct {
    int ply;
    int depth;
    bool near_root;
  } cases[] = {{0, 1, true}, {1, 0, true}, {3, 5, true}, {3, 3, false}, {7, 4, false}};
  for (const auto& c : cases) {
    const uint32_t hits = search_flags.tb_hits;
    int32_t status = -1;
    MoveListEntry previous = no_move();
    const Score v = evaluate(side, 0, c.depth, c.ply, previous, status);
    if (c.near_root || !kTablebaseNearRootOnly) {
      EXPECT_EQ(v, tablebase_value_to_score(32000) - c.ply) << c.ply;
      EXPECT_EQ(status, EVAL_TABLEBASE);
    } else {
      EXPECT_EQ(status, EVAL_GO_ON) << c.ply;
      EXPECT_EQ(search_flags.tb_hits, hits);
      continue;
    }
    EXPECT_EQ(search_flags.tb_hits, hits + 1);
  }

  // No answer: the evaluation goes on; six men are never asked.
  scripted_tablebase_value = tbkit::kNoValue;
  int32_t status = -1;
  eval_at_root(side, status);
  EXPECT_EQ(status, EVAL_GO_ON);
  eval_at_root(load_fen("4k3/8/8/8/8/8/PPPP4/R3K3 w - -"), status);
  EXPECT_EQ(status, EVAL_GO_ON);
}

// From 5.21 kings and pawns take a path of their own that carries the piece terms without
// computing them; before, the ordinary sum computes them at the root.
TEST_F(EvaluationFormsTest, PawnEndingPath) {
  const int side = load_fen("8/5k2/8/2p5/8/1P3K2/8/8 w - -");
  piece_terms[0] = 123;
  attacks_valid[0] = 0;
  int32_t status = -1;
  const Score v = eval_at_root(side, status);
  EXPECT_EQ(status, EVAL_GO_ON);
  if (kHasPawnEndingPath) {
    EXPECT_EQ(attacks_valid[0], 0);
    EXPECT_EQ(piece_terms[0], 0);
    eval_stage = game_stage();
    EXPECT_EQ(v, pos.lists.pst_sum[side] - pos.lists.pst_sum[1 - side] + 10 + eval_pawn_structure(side) +
                     eval_pawn_ending_passers(side));
  } else {
    EXPECT_NE(attacks_valid[0], 0);
    EXPECT_EQ(piece_terms[0], eval_pieces(side, 0));
  }
}

// Rook and a minor piece against a rook: halving from 5.21, fixed amounts in 5.10 to 5.19,
// no rule in the 5.0x builds (nor in the older ones, which lack the steps after the sum).
TEST_F(EvaluationFormsTest, RookAndMinorAgainstRook) {
  for (const char* fen :
       {"4k2r/8/8/8/8/8/8/RN2K3 w - -", "4k2r/8/8/8/8/8/8/RN2K3 b - -", "r3k1b1/8/8/8/8/8/8/4K2R w - -"}) {
    const int side = load_fen(fen);
    int32_t status = -1;
    const Score v = eval_at_root(side, status);
    const Score sum = plain_sum(side) + eval_pieces(side, 0);
    const int32_t w = side == WHITE ? sum : -sum;
    const int32_t ruled = side == WHITE ? rook_and_minor_against_rook(w) : -rook_and_minor_against_rook(w);
    EXPECT_EQ(v, by_build<Score>({{510, ruled}, {0, sum}})) << fen;
    if (kHasRookMinorRule) {
      EXPECT_NE(ruled, sum) << fen;
    }
  }
}

// The 4.2x and first builds: a side whose only man besides its king is a knight loses 250,
// a bishop 200, in the sum; from 5.00 the side that cannot win is held to the draw instead.
TEST_F(EvaluationFormsTest, LoneMinorPiece) {
  engine.draw_score = 0;
  const struct {
    const char* fen;
    int32_t loss;  // from White's view
  } cases[] = {
      {"4k3/8/8/8/8/8/p7/4KN2 w - -", -250},  {"4k3/8/8/8/8/8/p7/4KN2 b - -", -250},
      {"4k3/8/8/8/8/8/p7/2B1K3 w - -", -200}, {"4kb2/8/8/8/8/8/P7/4K3 w - -", 200},
      {"4kn2/8/8/8/8/8/P7/4K3 b - -", 250},
  };
  for (const auto& c : cases) {
    const int side = load_fen(c.fen);
    const Score sum = plain_sum(side);
    int32_t status = -1;
    const Score v = lazy_sum(side, status);
    EXPECT_EQ(status, EVAL_GO_ON) << c.fen;
    if (kHasMinorEndingRules) {
      // The minor piece's side cannot win; the draw value at ply 1 is 0 here.
      const bool minor_side_to_move = (c.loss < 0) == (side == WHITE);
      EXPECT_EQ(v, minor_side_to_move ? std::min(sum, -1) : std::max(sum, 1)) << c.fen;
    } else {
      EXPECT_EQ(v, sum + (side == WHITE ? c.loss : -c.loss)) << c.fen;
    }
  }
}

// The first builds: a bare king against a lead of at most 350 (the difference of the
// piece-square sums) is a final 0; a bigger lead, or any other build, scores on.
TEST_F(EvaluationFormsTest, BareKingAgainstASmallLead) {
  engine.draw_score = 0;
  for (const char* fen :
       {"4k3/8/8/8/8/8/P7/4K3 w - -", "4k3/8/8/8/8/8/P7/4K3 b - -", "4k3/p7/8/8/8/8/8/4K3 w - -"}) {
    const int side = load_fen(fen);
    ASSERT_LE(std::abs(pos.lists.pst_sum[WHITE] - pos.lists.pst_sum[BLACK]), 350) << fen;
    int32_t status = -1;
    const Score v = eval_at_root(side, status);
    if (kBareKingHoldsSmallLead) {
      EXPECT_EQ(v, 0) << fen;
      EXPECT_EQ(status, EVAL_NEITHER_CAN_WIN) << fen;
      EXPECT_EQ(status, 1) << fen;
    } else {
      EXPECT_NE(v, 0) << fen;
      EXPECT_EQ(status, EVAL_GO_ON) << fen;
    }
  }
  int32_t status = -1;
  const int side = load_fen("4k3/8/8/8/8/8/PPPP4/4K3 w - -");
  ASSERT_GT(pos.lists.pst_sum[WHITE] - pos.lists.pst_sum[BLACK], 350);
  EXPECT_GT(eval_at_root(side, status), 350);
  EXPECT_EQ(status, EVAL_GO_ON);
}

// The first builds correct a side with just a bishop and a pawn by the wrong-bishop rule:
// its answer for that side's pawn and bishop and the other king comes off that side's
// score. The 4.2x builds sum such a side plainly (from 5.00 the minor-ending rules score it).
TEST_F(EvaluationFormsTest, WrongBishopCall) {
  if constexpr (kHasMinorEndingRules) GTEST_SKIP() << "the minor-ending rules score these sides";
  const struct {
    const char* fen;
    int32_t correction;  // from the side to move's view, where the rule holds
  } cases[] = {
      {"7k/8/8/7P/8/8/8/K4B2 w - -", -350},  // h5, light bishop f1, king h8
      {"7k/8/8/7P/8/8/8/K4B2 b - -", 350},
      {"7k/8/8/7P/8/8/8/2B1K3 w - -", 0},     // the dark bishop c1 covers h8
      {"4k3/8/2b5/8/p7/8/8/1K6 w - -", 350},  // a4, light bishop c6, king b1
      {"4k3/8/1b6/8/p7/8/8/1K6 w - -", 0},    // the dark bishop b6 covers a1
  };
  for (const auto& c : cases) {
    const int side = load_fen(c.fen);
    int32_t status = -1;
    const Score v = lazy_sum(side, status);
    EXPECT_EQ(status, EVAL_GO_ON) << c.fen;
    EXPECT_EQ(v, plain_sum(side) + (build::kHasWrongBishopRule ? c.correction : 0)) << c.fen;
  }
}

}  // namespace
}  // namespace kerbo
