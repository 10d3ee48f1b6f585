#include <gtest/gtest.h>

#include <cstdlib>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/engine.h"
#include "core/evaluation.h"
#include "core/make_move.h"
#include "core/piece_terms.h"
#include "core/search_flags.h"
#include "core/tablebase_wrapper.h"
#include "tbkit/tablebase_kit.h"
#include "support/eval_position.h"
#include "support/by_build.h"
#include "support/scripted_tablebase_kit.h"

namespace kerbo {
namespace {

using testing::load_fen;
using testing::no_move;
using testing::rotate_fen;
using testing::scripted_tablebase_value;
using testing::square_of;

// The draw value at ply p for a draw score d (the first builds have no draw score).
Score draw_of(Score d, int ply) {
  if (kDrawValueAlwaysZero) return 0;
  return ply % 2 == 0 ? d : -d;
}

// Engine settings and search limits that a test changes are put back afterwards.
class EvaluationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_draw_ = engine.draw_score;
    saved_men_ = engine.tb_men;
    saved_max_ply_ = search_flags.max_ply;
    search_flags.max_ply = kNormalMaxPly;  // no mate search unless a case sets one
    saved_services_ = tablebase_services;
  }
  void TearDown() override {
    engine.draw_score = saved_draw_;
    engine.tb_men = saved_men_;
    search_flags.max_ply = saved_max_ply_;
    tablebase_services = saved_services_;
  }

  // evaluate at the given ply with a bound far below, the way the root asks.
  Score eval_at(int side, int ply, int32_t& status, int depth = 1) {
    MoveListEntry previous = no_move();
    return evaluate(side, -kInfinity, depth, ply, previous, status);
  }

 private:
  int32_t saved_draw_ = 0;
  int32_t saved_men_ = 0;
  int32_t saved_max_ply_ = kNormalMaxPly;
  const TablebaseServices* saved_services_ = nullptr;
};

struct FinalCase {
  const char* what;
  const char* fen;
  int fifty;
  int ply;
  Score score;
  int32_t status;
};

TEST_F(EvaluationTest, DrawsAndBareKings) {
  engine.draw_score = 25;
  const FinalCase cases[] = {
      {"king against king", "4k3/8/8/8/8/8/8/4K3 w - -", 0, 0, draw_of(25, 0), EVAL_DRAW},
      {"at an odd ply the draw is negated", "4k3/8/8/8/8/8/8/4K3 w - -", 0, 1, draw_of(25, 1), EVAL_DRAW},
      {"knight alone", "4k3/8/8/8/8/8/8/4KN2 b - -", 0, 2, draw_of(25, 2), EVAL_DRAW},
      {"bishop alone", "4k3/8/8/8/8/8/8/4KB2 w - -", 0, 3, draw_of(25, 3), EVAL_DRAW},
      {"fifty moves", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -", 100, 0, draw_of(25, 0), EVAL_DRAW},
      // 660 > 350: the bare-king score, 1889 - 1220 + 1040 - 4 x 7 - 18 (the older king
      // tables move both kings alike).
      {"two knights against a bare king", "4k3/8/8/8/8/8/8/1N2K1N1 w - -", 0, 0, 1663, EVAL_GO_ON},
      {"the bare king to move", "4k3/8/8/8/8/8/8/1N2K1N1 b - -", 0, 0, -1663, EVAL_GO_ON},
      {"the bare king on the other side", "1n2k1n1/8/8/8/8/8/8/4K3 w - -", 0, 0, -1663, EVAL_GO_ON},
  };
  for (const FinalCase& c : cases) {
    const int side = load_fen(c.fen, c.fifty);
    int32_t status = -1;
    EXPECT_EQ(eval_at(side, c.ply, status), c.score) << c.what;
    EXPECT_EQ(status, c.status) << c.what;
  }
  // A knight each: from 5.00 neither side can win; before, the ordinary sum.
  int32_t status = -1;
  const Score v = eval_at(load_fen("4k3/8/8/3n4/8/8/8/4KN2 w - -"), 0, status);
  if (kHasMinorEndingRules) {
    EXPECT_EQ(v, draw_of(25, 0));
    EXPECT_EQ(status, EVAL_NEITHER_CAN_WIN);
  } else {
    EXPECT_EQ(status, EVAL_GO_ON);
  }
  load_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -", 99);
  EXPECT_EQ(is_material_draw(), 0);
  load_fen("4k3/8/8/8/8/8/P7/4K3 w - -");
  EXPECT_EQ(is_material_draw(), 0);  // a pawn can still win
}

TEST_F(EvaluationTest, IllegalLastMove) {
  // Black's bishop left e7 although White's rook pins it to the king.
  load_fen("4k3/8/3b4/8/8/8/8/4R1K1 w - -");
  MoveListEntry previous{0, make_move_word(square_of("e7"), square_of("d6"))};
  int32_t status = -1;
  EXPECT_EQ(evaluate(WHITE, 0, 1, 1, previous, status), 30000);
  EXPECT_EQ(status, EVAL_ILLEGAL);

  // Kings and pawns only: the legality follows from the king squares and pawn attacks.
  const struct {
    const char* fen;
    int32_t status;
    bool check_set;
  } pawn_cases[] = {
      {"8/8/8/3kK3/8/8/P7/8 w - -", EVAL_ILLEGAL, false},    // kings side by side
      {"4k3/8/8/3p4/4K3/8/8/8 b - -", EVAL_ILLEGAL, false},  // White left its king en prise
      {"8/8/8/4k3/3P4/8/8/4K3 w - -", EVAL_ILLEGAL, false},  // Black did
      // (A pawn each, so that the first builds' rule for a bare king does not decide.)
      {"8/7p/8/4k3/3P4/8/8/4K3 b - -", EVAL_GO_ON, true},  // White's pawn gives check
      {"8/7p/8/4k3/8/8/P7/4K3 b - -", EVAL_GO_ON, false},
  };
  for (const auto& c : pawn_cases) {
    const int side = load_fen(c.fen);
    MoveListEntry entry = no_move();
    const Score v = evaluate(side, 0, 1, 1, entry, status);
    EXPECT_EQ(status, c.status) << c.fen;
    if (c.status == EVAL_ILLEGAL) {
      EXPECT_EQ(v, 30000) << c.fen;
    }
    EXPECT_EQ((entry.move & MOVE_CHECK) != 0, c.check_set) << c.fen;
  }
}

TEST_F(EvaluationTest, TablebaseScoresNearTheRoot) {
  if (build::kHasTablebaseBlock) GTEST_SKIP() << "the tablebase block scores the tables";
  tablebase_services = &testing::scripted_kit;
  engine.tb_men = 3;
  engine.draw_score = 25;
  const int side = load_fen("4k3/8/8/8/8/8/8/R3K3 w - -");
  const Score win = tablebase_value_to_score(32000);
  const Score loss = tablebase_value_to_score(-32000);
  ASSERT_GT(win, 0);
  const struct {
    int32_t value;
    int ply;
    int depth;
    Score score;
  } cases[] = {
      {0, 3, 5, -25},                                           // a draw at ply 3 with draw score 25
      {32000, 5, 9, win - 5},                                   // a win found nearer the root scores higher
      {-32000, 4, 9, loss + 4}, {0, 0, 0, 25}, {0, 1, 0, -25},  // below ply 2 always probed
  };
  for (const auto& c : cases) {
    scripted_tablebase_value = c.value;
    const uint32_t hits = search_flags.tb_hits;
    int32_t status = -1;
    EXPECT_EQ(eval_at(side, c.ply, status, c.depth), c.score) << c.value << " " << c.ply;
    EXPECT_EQ(status, EVAL_TABLEBASE);
    EXPECT_EQ(search_flags.tb_hits, hits + 1);
  }
  // Beyond the depth target (quiescence) the tables are not asked from 5.60 on; before,
  // at every ply.
  scripted_tablebase_value = 0;
  int32_t status = -1;
  eval_at(side, 3, status, 3);
  EXPECT_EQ(status, kTablebaseNearRootOnly ? EVAL_GO_ON : EVAL_TABLEBASE);
  // No answer, or too many men for the tables: the evaluation goes on.
  scripted_tablebase_value = tbkit::kNoValue;
  eval_at(side, 0, status);
  EXPECT_EQ(status, EVAL_GO_ON);
  scripted_tablebase_value = 0;
  engine.tb_men = 0;
  eval_at(side, 0, status);
  EXPECT_EQ(status, EVAL_GO_ON);
}

TEST_F(EvaluationTest, MateSearchLeaf) {
  search_flags.max_ply = 5;
  const Move rook_check = make_move_word(square_of("a1"), square_of("a8")) | MOVE_CHECK;
  const struct {
    const char* what;
    const char* fen;
    int ply;
    Move previous;
    int32_t status;
  } cases[] = {
      {"inside the limit", "R5k1/5pp1/7p/8/8/8/8/6K1 b - -", 3, rook_check, EVAL_GO_ON},
      {"at the limit, boxed in by the check", "R5k1/5ppp/8/8/8/8/8/6K1 b - -", 5, rook_check, EVAL_GO_ON},
      {"at the limit with a flight square", "R5k1/5pp1/7p/8/8/8/8/6K1 b - -", 5, rook_check, EVAL_MATE_LEAF},
      // Before 5.60 the evaluation marks the check itself, and the king has no flight.
      {"at the limit without a check flag", "R5k1/5ppp/8/8/8/8/8/6K1 b - -", 5, rook_check & ~MOVE_CHECK,
       kMakeMoveMarksCheck ? EVAL_MATE_LEAF : EVAL_GO_ON},
      {"beyond the limit", "R5k1/5ppp/8/8/8/8/8/6K1 b - -", 6, rook_check, EVAL_MATE_LEAF},
  };
  for (const auto& c : cases) {
    const int side = load_fen(c.fen);
    MoveListEntry previous{0, c.previous};
    int32_t status = -1;
    const Score v = evaluate(side, 0, 1, c.ply, previous, status);
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(v, pos.lists.pst_sum[BLACK] - pos.lists.pst_sum[WHITE]) << c.what;  // material only
  }
}

TEST_F(EvaluationTest, RootAlwaysComputesThePieceTerms) {
  const int side = load_fen("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -");
  piece_terms[0] = 12345;
  attacks_valid[0] = 0;
  int32_t status = -1;
  MoveListEntry previous = no_move();
  evaluate(side, kInfinity, 1, 0, previous, status);  // far from the bound
  EXPECT_NE(attacks_valid[0], 0);
  EXPECT_EQ(piece_terms[0], eval_pieces(side, 0));
}

TEST_F(EvaluationTest, LazyMarginAroundTheBound) {
  const int side = load_fen("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -");
  const int ply = 6;
  const struct {
    int beyond;  // plies past the depth target
    int32_t margin;
  } cases[] = {{-3, 180}, {-1, 180}, {0, 64}, {1, 56}, {3, 40}, {4, 32}, {10, 32}};
  // The carried estimate (40) and the position's own terms must differ to tell the paths apart.
  ASSERT_NE(eval_pieces(side, ply), 40);
  for (const auto& c : cases) {
    const int depth = ply - c.beyond;
    piece_terms[ply - 1] = -40;
    int32_t status = -1;
    MoveListEntry previous = no_move();
    const Score estimate = evaluate(side, -kInfinity, depth, ply, previous, status);  // lazy
    EXPECT_EQ(piece_terms[ply], 40);
    for (const Score offset : {c.margin, -c.margin, c.margin + 1, -c.margin - 1}) {
      const bool lazy = offset > c.margin || offset < -c.margin;
      piece_terms[ply - 1] = -40;
      const Score v = evaluate(side, estimate + offset, depth, ply, previous, status);
      EXPECT_EQ(piece_terms[ply] == 40, lazy) << c.beyond << " " << offset;
      if (lazy) {
        EXPECT_EQ(v, estimate);
      } else {
        EXPECT_EQ(piece_terms[ply], eval_pieces(side, ply));
        EXPECT_EQ(v, estimate - 40 + piece_terms[ply]);
      }
    }
  }
}

// From 5.21: less 100 (knight) or 50 (bishop), then halved toward zero; 5.10 to 5.19:
// a fixed 250 or 200.
TEST_F(EvaluationTest, RookAndMinorAgainstRook) {
  if (!kHasRookMinorRule) GTEST_SKIP() << "no rook-and-minor rule before 5.10";
  const struct {
    const char* fen;
    int32_t w;
    int32_t halving;
    int32_t fixed;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/RN2K2r w - -", 180, 40, -70},
      {"4k3/8/8/8/8/8/8/RN2K2r w - -", 60, -40, -190},  // not halved below zero
      {"4k3/8/8/8/8/8/8/RB2K2r w - -", 180, 65, -20},
      {"r3k1n1/8/8/8/8/8/8/4K2R w - -", -180, -40, 70},  // Black's knight
      {"r3k1n1/8/8/8/8/8/8/4K2R w - -", 20, 120, 270},
      {"4k3/8/8/8/8/8/P7/R3K2r w - -", 180, 180, 180},  // rook and pawn: no rule
  };
  for (const auto& c : cases) {
    load_fen(c.fen);
    const int32_t expected = testing::by_build<int32_t>({{521, c.halving}, {0, c.fixed}});
    EXPECT_EQ(rook_and_minor_against_rook(c.w), expected) << c.fen << " " << c.w;
  }
}

TEST_F(EvaluationTest, MinorPieceEndings) {
  if (!kHasMinorEndingRules) GTEST_SKIP() << "no minor-piece ending rules before 5.00";
  const struct {
    const char* what;
    const char* fen;
    int32_t e;
    Score draw;
    int32_t expected;
  } cases[] = {
      {"opposite bishops", "4k3/2b5/8/3p4/3P4/8/4B3/4K3 w - -", 160, 25, 160 * 10 / 16 + 25},
      {"opposite bishops with a rook each", "r3k3/2b5/8/3p4/3P4/8/4B3/R3K3 w - -", 160, 0, 160 * 12 / 16},
      {"opposite bishops, Black to move", "4k3/2b5/8/3p4/3P4/8/4B3/4K3 b - -", -160, 0, -100},
      // Both bishops dark; White's a3 and c3 and Black's h6 stand on dark squares: d = -1.
      {"same-coloured bishops", "4kb2/8/7p/8/8/P1P5/8/2B1K3 w - -", 100, 0, 100 - 10},
      {"same-coloured bishops, Black to move", "4kb2/8/7p/8/8/P1P5/8/2B1K3 b - -", 100, 0, 110},
      // A dark bishop against a knight, two black pawns on dark squares: d = 2.
      {"bishop against knight", "4k1n1/8/1p1p4/8/8/8/8/2B1K3 w - -", 0, 0, 16},
      {"bishop against knight, a rook each", "r3k1n1/8/1p1p4/8/8/8/8/R1B1K3 w - -", 0, 0, 10},
      // Black's dark bishop against White's pawns on its colour: d = -2.
      {"knight against bishop", "4kb2/8/8/8/8/P1P5/8/4K1N1 w - -", 0, 0, -16},
  };
  for (const auto& c : cases) {
    const int side = load_fen(c.fen);
    EXPECT_EQ(minor_piece_ending(side, c.e, c.draw), c.expected) << c.what;
  }
}

TEST_F(EvaluationTest, CannotWin) {
  const struct {
    const char* fen;
    bool white_cannot;
    bool black_cannot;
  } cases[] = {
      {"7k/8/8/8/8/8/7P/4KB2 w - -", true, true},    // light bishop, h-pawn, king on h8
      {"7k/8/8/8/8/4B3/7P/4K3 w - -", false, true},  // the dark bishop covers h8
      {"4k3/8/8/8/8/8/7P/4KB2 w - -", false, true},  // the king is not in the corner
      {"k7/8/8/8/8/4B3/P7/4K3 w - -", true, true},   // dark bishop, a-pawn, king on a8
      {"7k/8/8/8/8/8/P6P/4KB2 w - -", false, true}, {"4k3/8/8/8/8/8/8/4KN2 w - -", true, true},
      {"4k3/8/8/8/8/8/P7/4KN2 w - -", false, true}, {"4k3/8/8/8/8/8/8/4KR2 w - -", false, true},
      {"4kb2/p7/8/8/8/8/8/K7 w - -", true, false},   // Black's dark bishop covers a1
      {"4kb2/8/8/8/8/8/7p/7K w - -", true, true},    // but not h1
      {"4k1b1/8/8/8/8/8/7p/7K w - -", true, false},  // the light bishop covers h1
      {"4k1b1/8/8/8/8/8/p7/K7 w - -", true, true},   // but not a1
  };
  for (const auto& c : cases) {
    load_fen(c.fen);
    EXPECT_EQ(cannot_win(WHITE), c.white_cannot) << c.fen;
    EXPECT_EQ(cannot_win(BLACK), c.black_cannot) << c.fen;
  }
}

TEST_F(EvaluationTest, SideThatCannotWinIsHeldToTheDraw) {
  if (!kHasMinorEndingRules) GTEST_SKIP() << "no cannot-win rule before 5.00";
  engine.draw_score = 25;
  int32_t status = -1;
  int side = load_fen("7k/8/8/8/8/8/7P/4KB2 w - -");
  EXPECT_EQ(eval_at(side, 0, status), 25);
  EXPECT_EQ(status, EVAL_NEITHER_CAN_WIN);
  // A knight against a pawn: White, a piece up, cannot win; Black can.
  side = load_fen("8/8/p7/4k3/8/8/8/1K4N1 w - -");
  EXPECT_EQ(eval_at(side, 0, status), 24);
  EXPECT_EQ(status, EVAL_GO_ON);
  side = load_fen("8/8/p7/4k3/8/8/8/1K4N1 b - -");
  EXPECT_EQ(eval_at(side, 0, status), 26);
  EXPECT_EQ(eval_at(side, 1, status), -24);  // the draw value at ply 1 is -25
}

TEST_F(EvaluationTest, BishopSquareColourStaysWithinTheList) {
  load_fen("4k3/8/8/8/8/8/8/2B1KN2 w - -");
  const uint32_t* list = pos.lists.piece_list[WHITE];
  EXPECT_EQ(bishop_square_colour(list, pos.lists.piece_last[WHITE]), 1);  // c1 is dark
  uint32_t knights_only[16] = {4, 5, 2};  // a bishop square beyond the last slot is not read
  EXPECT_EQ(bishop_square_colour(knights_only, 1), 0);
}

// A loaded position may hold pawns where no game puts them; every term keeps to its tables
// (the sanitizer build reads out of bounds loudly) and the scores stay sensible.
TEST_F(EvaluationTest, PawnsOnTheirLastRanksStayInsideTheTables) {
  const char* fens[] = {
      "P3k2P/8/8/8/8/8/8/p3K2p w - -",
      "P3k2P/8/8/8/8/8/8/p3K2p b - -",
      "P3k2P/8/8/3r4/8/8/8/p2QK2p w - -",
  };
  for (const char* fen : fens) {
    const int side = load_fen(fen);
    for (int ply = 0; ply < 3; ++ply) {
      int32_t status = -1;
      const Score v = eval_at(side, ply, status);
      EXPECT_GE(status, EVAL_GO_ON) << fen;
      EXPECT_LT(v < 0 ? -v : v, 5000) << fen;
    }
  }
}

// The rules treat both colours alike (Black reads every table turned by 180 degrees), so
// the turned position with the colours exchanged scores the same for the other side.
// Castling rights are left out: the shelter blends in only the king-side castled square.
// Outside passers at stage 9 and 10 are left out: the pawn-mass centre rounds up.
TEST_F(EvaluationTest, TurnedPositionScoresAlike) {
  const char* fens[] = {
      "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w - -",
      "r4rk1/pp3ppp/2n1b3/3p4/3P4/2N2N2/PP3PPP/R4RK1 b - -",
      "r1bq1rk1/pppn1ppB/4p1p1/8/3P4/8/PPP2PPP/R2QK2R b - -",
      "3qrr1k/RR5p/8/8/8/8/8/3Q2K1 w - -",
      "8/5k2/8/2p5/8/1P3K2/8/8 w - -",
      "4k3/8/8/8/8/8/8/RN2K2r w - -",
      "4k3/2b5/8/3p4/3P4/8/4B3/4K3 w - -",
      "8/8/p7/4k3/8/8/8/1K4N1 b - -",
      "4k3/8/8/8/8/8/8/1N2K1N1 w - -",
      "r3k2r/ppp2ppp/2n1bn2/2bqp3/4P3/2NP1N2/PPP1BPPP/R1BQ1RK1 b - -",
  };
  for (const char* fen : fens) {
    int32_t status = -1;
    const Score v = eval_at(load_fen(fen), 0, status);
    int32_t turned_status = -1;
    EXPECT_EQ(eval_at(load_fen(rotate_fen(fen)), 0, turned_status), v) << fen;
    EXPECT_EQ(turned_status, status) << fen;
  }
}

}  // namespace
}  // namespace kerbo
