#include <gtest/gtest.h>

#include "core/tablebase_index_functions.h"
#include "support/tablebase_position.h"
#include "tbkit/index_tables.h"

namespace {

using namespace kerbo;
using kerbo::testing::place_men;
namespace tb = kerbo::tbkit;

// clang-format off
enum : Square { A1 = 0, C2 = 10, D1 = 3, D2 = 11, E1 = 4, E2 = 12, B3 = 17, C3 = 18, F3 = 21,
                C4 = 26, F4 = 29, G1 = 6, D5 = 35, E5 = 36, G5 = 38, B6 = 41, E6 = 44, F6 = 45,
                G6 = 46, C7 = 50, D7 = 51, G7 = 54, E8 = 60, D8 = 59, H8 = 63, B1 = 1, F7 = 53 };
// clang-format on

class TablebaseIndex : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tb::build_index_tables(); }
  const uint32_t* white() const { return pos.lists.piece_list[WHITE]; }
  const uint32_t* black() const { return pos.lists.piece_list[BLACK]; }
};

TEST_F(TablebaseIndex, TablesHoldTheQuotedEntries) {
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

TEST_F(TablebaseIndex, WorkedExamples) {
  place_men({{E1, KING, WHITE}, {E2, PAWN, WHITE}, {E8, KING, BLACK}});
  EXPECT_EQ(tablebase_index_functions<"kpk">()[0](white(), black(), kNoEpSquare, 0), 10487u);

  place_men({{F6, KING, WHITE}, {G5, KNIGHT, WHITE}, {H8, KING, BLACK}});
  EXPECT_EQ(tablebase_index_functions<"knk">()[1](white(), black(), kNoEpSquare, 0), 767u);

  place_men({{G1, KING, WHITE}, {D5, PAWN, WHITE}, {C7, KING, BLACK}, {E5, PAWN, BLACK}}, E6);
  EXPECT_EQ(tablebase_index_functions<"kpkp">()[0](white(), black(), E6, 0), 3839709u);
  EXPECT_EQ(tablebase_index_functions<"kpkp">()[0](white(), black(), kNoEpSquare, 0), 231596u);

  place_men(
      {{C2, KING, WHITE}, {B3, PAWN, WHITE}, {F4, PAWN, WHITE}, {G7, KING, BLACK}, {D7, KNIGHT, BLACK}});
  EXPECT_EQ(tablebase_index_functions<"kppkn">()[0](white(), black(), kNoEpSquare, 0), 23723988u);

  place_men(
      {{B6, KING, WHITE}, {C4, BISHOP, WHITE}, {F3, KNIGHT, WHITE}, {E2, KING, BLACK}, {H8, ROOK, BLACK}});
  EXPECT_EQ(tablebase_index_functions<"kbnkr">()[1](white(), black(), kNoEpSquare, 0), 70606757u);
}

}  // namespace
