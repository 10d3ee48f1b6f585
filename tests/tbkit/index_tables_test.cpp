// The square, pair and count tables that the kit builds for the engine's index functions.
#include <gtest/gtest.h>

#include "tbkit/index_tables.h"

namespace {

namespace tb = kerbo::tbkit;

// Squares a1 = 0 to h8 = 63.
// clang-format off
enum : int { A1 = 0, B1 = 1, D1 = 3, C2 = 10, D2 = 11, C3 = 18, G6 = 46, F7 = 53, G7 = 54, D8 = 59 };
// clang-format on

TEST(TablebaseIndexTables, TablesHoldTheQuotedEntries) {
  tb::build_index_tables();
  EXPECT_EQ(tb::pair_index_pawn[D1][D8], 229);
  EXPECT_EQ(tb::single_base[1][229], 10484u);
  EXPECT_EQ(tb::square_order[1][D8][D2], 3);
  EXPECT_EQ(tb::square_order[1][D8][D1], tb::kNoOrder);
  EXPECT_EQ(tb::pair_index_pawnless[A1][C3], 12);
  EXPECT_EQ(tb::pair_index_pawn[B1][F7], 107);
  EXPECT_EQ(tb::single_base[1][107], 4899u);
  EXPECT_EQ(tb::single_total[1], 81664u);
  EXPECT_EQ(tb::pair_index_pawn[C2][G7], 392);
  EXPECT_EQ(tb::pair_base[tb::kind_pair(1, 1)][392], 395201u);
  EXPECT_EQ(tb::pair_index_pawnless[D2][G6], 329);
  EXPECT_EQ(tb::single_base_pawnless[4][329], 19241u);
  // Every valid pair is numbered once, in order.
  int pawn = 0, pawnless = 0;
  for (int m = 0; m < 64; ++m) {
    for (int o = 0; o < 64; ++o) {
      if (tb::pair_index_pawn[m][o] != tb::kNoPair) {
        EXPECT_EQ(tb::pair_index_pawn[m][o], pawn++);
      }
      if (tb::pair_index_pawnless[m][o] != tb::kNoPair) {
        EXPECT_EQ(tb::pair_index_pawnless[m][o], pawnless++);
      }
    }
  }
  EXPECT_EQ(pawn, tb::kPawnPairs);
  EXPECT_EQ(pawnless, tb::kPawnlessPairs);
}

}  // namespace
