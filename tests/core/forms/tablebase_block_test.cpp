// The evaluation's tablebase step of the builds before 5.10: which positions it asks the
// Edwards tables about and the scores it makes of their answers, the Nalimov tables of the
// 5.0x builds behind them, and evaluate asking the step at every ply.
#include "core/build_config.h"
#if KERBO_TABLEBASE_BLOCK

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/board.h"
#include "core/engine.h"
#include "core/evaluation.h"
#include "core/forms/tablebase_block.h"
#include "core/search_flags.h"
#include "core/tablebase_wrapper.h"
#include "support/eval_position.h"
#include "support/fen_image.h"
#include "support/scripted_tablebase_kit.h"
#include "support/scratch_directory.h"

namespace kerbo {
namespace {

constexpr bool kConsole = build::kIsEarly;

TEST(EdwardsScore, Gate) {
  struct Case {
    const char* what;
    int32_t white_men, black_men, white_rooks, black_rooks;
    bool xboard, console;
  } const cases[] = {
      {"kk", 0, 0, 0, 0, true, true},      {"kpk", 1, 0, 0, 0, true, true},
      {"kqkr", 1, 1, 0, 1, true, true},    {"kbnk", 2, 0, 0, 0, true, true},
      {"krpkr", 2, 1, 1, 1, true, false},  {"krkrp", 1, 2, 1, 1, true, false},
      {"krrkr", 2, 1, 2, 1, true, false},  {"knnpk", 3, 0, 0, 0, false, false},
      {"krnkp", 2, 1, 1, 0, false, false}, {"krrkrr", 2, 2, 2, 2, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(xb_edwards_gate(c.white_men, c.black_men, c.white_rooks, c.black_rooks),
              kConsole ? c.console : c.xboard)
        << c.what;
}

TEST(EdwardsScore, Conversion) {
  struct Case {
    int32_t g, ply;
    Score draw_value, xboard, console;
  } const cases[] = {
      {0, 3, 25, -25, 0},
      {0, 4, 25, 25, 0},
      {0, 0, -10, -10, 0},
      {1, 2, 25, 29746, 29746},      // the longest win
      {-1, 2, 25, -29747, -29747},   // the longest loss
      {126, 0, 0, 29998, 29998},     // mate in one at the root: 29999 - 1
      {-126, 1, 0, -29998, -29998},  // mated at ply 1
      // Bytes beyond what a file's mates need stop short of infinity.
      {127, 5, 0, 29995, 29995},
      {127, 0, 0, 29999, 29999},
      {-127, 0, 0, -29999, -29999},
      {-128, 5, 0, -29998, -29998},
      {-128, 1, 0, -29999, -29999},
  };
  for (const Case& c : cases)
    EXPECT_EQ(xb_edwards_score(c.g, c.ply, c.draw_value), kConsole ? c.console : c.xboard)
        << c.g << " at ply " << c.ply;
}

// At every ply a byte that stores a distance scores as the search scores the same mate
// (mate in n: 127 - n; mated in n: n - 126), and no byte passes the search's bounds or
// ranks below a byte of a longer win or a shorter loss.
TEST(EdwardsScore, DistancesKeepTheirOrderAtEveryPly) {
  for (int32_t ply = 0; ply <= 64; ++ply) {
    Score last = -kInfinity;
    for (int32_t g = -128; g <= 127; ++g) {
      if (g == 0) continue;
      const Score s = xb_edwards_score(g, ply, 0);
      EXPECT_LT(s, kInfinity) << g << " at ply " << ply;
      EXPECT_GT(s, -kInfinity) << g << " at ply " << ply;
      EXPECT_GE(s, last) << g << " at ply " << ply;
      if (g >= 1 && g <= 126) {
        EXPECT_EQ(s, kMateBase + 1 - 2 * (127 - g) - ply) << g << " at ply " << ply;
      } else if (g >= -126 && g <= -1) {
        EXPECT_EQ(s, 2 * (g + 126) + ply - kMateBase) << g << " at ply " << ply;
        if (g > -126) {
          EXPECT_GT(s, last) << g << " at ply " << ply;
        }
      }
      last = s;
    }
  }
}

// The step on the program's own tables: the Edwards files of a scratch directory (the
// current one, as at start), the Nalimov tables of a scripted kit.
class TablebaseBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_draw_ = engine.draw_score;
    saved_max_ply_ = search_flags.max_ply;
    saved_services_ = tablebase_services;
    search_flags.max_ply = kNormalMaxPly;
    engine.draw_score = 25;
    tablebase.pieces = 0;
  }
  void TearDown() override {
    dir_.reset();
    edwards_tablebase.xb_edwards_init(nullptr);  // back in the directory the tests run in
    engine.draw_score = saved_draw_;
    search_flags.max_ply = saved_max_ply_;
    tablebase_services = saved_services_;
    tablebase.pieces = 0;
  }
  // A table file of `bytes` bytes, each `value`.
  static void write_table(const char* name, std::uintmax_t bytes, char value) {
    if (value == 0) {
      std::ofstream(name, std::ios::binary);
      std::filesystem::resize_file(name, bytes);
    } else {
      ScratchDirectory::write(name, std::string(bytes, value));
    }
  }
  static int load(const char* fen) {
    const BoardImage image = testing::fen_image(fen);
    load_board_image(image);
    prepare_search(static_cast<int>(image.side));
    return static_cast<int>(image.side);
  }

  std::optional<ScratchDirectory> dir_{std::in_place};

 private:
  int32_t saved_draw_ = 0;
  int saved_max_ply_ = kNormalMaxPly;
  const TablebaseServices* saved_services_ = nullptr;
};

// The Edwards step: two men besides the kings at most (the xboard builds also three with a
// rook on each side), no e.p. square, the stored byte as a score; a table draw is 0 in the
// console builds, DRAW_VALUE by the ply's parity in the xboard builds.
TEST_F(TablebaseBlock, EdwardsTables) {
  // King and pawn against king, every position of the table stored as 5, its other side
  // to move missing; the pawn endings and king, rook and pawn against king and rook all
  // drawn (files of zeros).
  write_table("kpk.tbw", 32 * 64 * 64, '\x05');
  write_table("kpkp.tbw", 32ull * 64 * 64 * 64, 0);
  write_table("kpkp.tbb", 32ull * 64 * 64 * 64, 0);
  write_table("krpkr.tbw", 32ull * 64 * 64 * 64 * 64, 0);
  edwards_tablebase.xb_edwards_init(nullptr);
  ASSERT_EQ(edwards_tablebase.available, 1);

  struct Case {
    const char* fen;
    int ply;
    int answer;  // the console builds'
    Score score;
    int xboard_answer;
    Score xboard_score;
  };
  const Case cases[] = {
      {"8/8/8/4k3/8/8/4P3/4K3 w - -", 2, 1, 2 * 5 + 29746 - 2, 1, 2 * 5 + 29746 - 2},
      {"8/8/8/4k3/8/8/4P3/4K3 w - -", 5, 1, 2 * 5 + 29746 - 5, 1, 2 * 5 + 29746 - 5},
      {"8/8/8/4k3/8/8/4P3/4K3 b - -", 2, 0, 0, 0, 0},      // no table for that side to move
      {"8/8/8/4k3/4p3/8/4P3/4K3 w - -", 3, 1, 0, 1, -25},  // two men: a table draw
      {"8/8/8/4k3/4p3/8/4P3/4K3 w - -", 4, 1, 0, 1, 25},
      {"r7/8/8/4k3/8/8/4P3/R3K3 w - -", 2, 0, 0, 1, 25},  // three men: asked by the xboard builds
      {"8/8/8/4k3/3pP3/8/8/4K3 b - -", 2, 1, 0, 1, 25},
      {"8/8/8/4k3/3pP3/8/8/4K3 b - e3", 2, 0, 0, 0, 0},  // an e.p. square: not asked
  };
  for (const Case& c : cases) {
    const int side = load(c.fen);
    Score score = -1;
    const int answer = kConsole ? c.answer : c.xboard_answer;
    EXPECT_EQ(tablebase_block_score(side, c.ply, &score), answer) << c.fen << " ply " << c.ply;
    if (answer != 0) {
      EXPECT_EQ(score, kConsole ? c.score : c.xboard_score) << c.fen << " ply " << c.ply;
    }
  }

  std::filesystem::remove("kpk.tbw");
  edwards_tablebase.xb_edwards_init(nullptr);
  EXPECT_EQ(edwards_tablebase.available, 0);
  load("8/8/8/4k3/4p3/8/4P3/4K3 w - -");
  Score score = -1;
  EXPECT_EQ(tablebase_block_score(WHITE, 2, &score), 0);  // without "kpk.tbw" nothing is asked
}

// The Nalimov step of the 5.0x builds, behind the Edwards tables: asked while the kit's men
// cover the board, its score with the ply counted in, a draw DRAW_VALUE by the ply's parity.
TEST_F(TablebaseBlock, NalimovTablesCountThePly) {
  edwards_tablebase.xb_edwards_init(nullptr);  // no Edwards tables here
  tablebase_services = &testing::scripted_kit;
  const int side = load("8/8/3k4/3p4/8/2PP4/8/4K3 w - -");
  Score score = 0;
  tablebase.pieces = 4;  // fewer men than the board holds: not asked
  testing::scripted_tablebase_byte = 1;
  EXPECT_EQ(tablebase_block_score(side, 3, &score), 0);
  tablebase.pieces = 5;
  EXPECT_EQ(tablebase_block_score(side, 3, &score), kXbHasNalimovTables ? 1 : 0);
  if (!kXbHasNalimovTables) return;
  EXPECT_EQ(score, 29748 - 3);
  testing::scripted_tablebase_byte = -1;
  EXPECT_EQ(tablebase_block_score(side, 3, &score), 1);
  EXPECT_EQ(score, -29749 + 3);
  testing::scripted_tablebase_byte = 0;
  EXPECT_EQ(tablebase_block_score(side, 3, &score), 1);
  EXPECT_EQ(score, -25);
  EXPECT_EQ(tablebase_block_score(side, 4, &score), 1);
  EXPECT_EQ(score, 25);
  testing::scripted_tablebase_byte = 127;
  EXPECT_EQ(tablebase_block_score(side, 4, &score), 0);
}

// evaluate asks the step at every ply, not only near the root, and returns its score as
// final; with no answer it goes on, and six men or more are never asked.
TEST_F(TablebaseBlock, EvaluationAsksAtEveryPly) {
  write_table("kpk.tbw", 32 * 64 * 64, 0);
  write_table("krk.tbw", 10 * 64 * 64, '\x05');
  edwards_tablebase.xb_edwards_init(nullptr);
  const int side = testing::load_fen("4k3/8/8/8/8/8/8/R3K3 w - -");
  const struct {
    int ply;
    int depth;
  } cases[] = {{0, 1}, {1, 0}, {3, 5}, {3, 3}, {7, 4}};
  for (const auto& c : cases) {
    const uint32_t hits = search_flags.tb_hits;
    int32_t status = -1;
    MoveListEntry previous = testing::no_move();
    const Score v = evaluate(side, 0, c.depth, c.ply, previous, status);
    EXPECT_EQ(v, 2 * 5 + 29746 - c.ply) << c.ply;  // the step's score, ply already counted in
    EXPECT_EQ(status, EVAL_TABLEBASE) << c.ply;
    EXPECT_EQ(search_flags.tb_hits, hits + 1) << c.ply;
  }

  std::filesystem::remove("krk.tbw");
  int32_t status = -1;
  MoveListEntry previous = testing::no_move();
  evaluate(side, -kInfinity, 1, 0, previous, status);
  EXPECT_EQ(status, EVAL_GO_ON);
  write_table("krk.tbw", 10 * 64 * 64, '\x05');
  previous = testing::no_move();
  evaluate(testing::load_fen("4k3/8/8/8/8/8/PPPP4/R3K3 w - -"), -kInfinity, 1, 0, previous, status);
  EXPECT_EQ(status, EVAL_GO_ON);
}

}  // namespace
}  // namespace kerbo

#endif  // KERBO_TABLEBASE_BLOCK
