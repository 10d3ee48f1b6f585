/*
 * Checks the functions that turn a position into a table index, from fixed numbers up to a score
 * read through the real kit. A class has a pair of them, [0] with its first-named side to move and
 * [1] with the other. They take the first-named side's list, the other list, the en passant square
 * and a flag that is 1 when Black is the first-named side. The last test writes table files at the
 * indexes found this way and reads them back through a wrapper.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/tablebase_index_functions.h"
#include "core/tablebase_wrapper.h"
#include "support/tablebase_files.h"
#include "support/tablebase_position.h"
#include "tbkit/class_table.h"
#include "tbkit/index_tables.h"
#include "tbkit/tablebase_kit.h"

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
  // Done once for the suite, before any test calls an index function.
  static void SetUpTestSuite() { tb::build_index_tables(); }
  // Points into the shared position, so it follows each new place_men.
  const uint32_t* white() const { return pos.lists.piece_list[WHITE]; }
  const uint32_t* black() const { return pos.lists.piece_list[BLACK]; }
};

TEST_F(TablebaseIndex, WorkedExamples) {
  place_men({{E1, KING, WHITE}, {E2, PAWN, WHITE}, {E8, KING, BLACK}});
  EXPECT_EQ(tablebase_index_functions<"kpk">()[0](white(), black(), kNoEpSquare, 0), 10487u);

  place_men({{F6, KING, WHITE}, {G5, KNIGHT, WHITE}, {H8, KING, BLACK}});
  EXPECT_EQ(tablebase_index_functions<"knk">()[1](white(), black(), kNoEpSquare, 0), 767u);

  place_men({{G1, KING, WHITE}, {D5, PAWN, WHITE}, {C7, KING, BLACK}, {E5, PAWN, BLACK}}, E6);
  EXPECT_EQ(tablebase_index_functions<"kpkp">()[0](white(), black(), E6, 0), 3839709u);
  // The men are the same and only the square passed in differs, yet the index changes: the caller
  // decides whether en passant counts.
  EXPECT_EQ(tablebase_index_functions<"kpkp">()[0](white(), black(), kNoEpSquare, 0), 231596u);

  place_men(
      {{C2, KING, WHITE}, {B3, PAWN, WHITE}, {F4, PAWN, WHITE}, {G7, KING, BLACK}, {D7, KNIGHT, BLACK}});
  EXPECT_EQ(tablebase_index_functions<"kppkn">()[0](white(), black(), kNoEpSquare, 0), 23723988u);

  place_men(
      {{B6, KING, WHITE}, {C4, BISHOP, WHITE}, {F3, KNIGHT, WHITE}, {E2, KING, BLACK}, {H8, ROOK, BLACK}});
  EXPECT_EQ(tablebase_index_functions<"kbnkr">()[1](white(), black(), kNoEpSquare, 0), 70606757u);
}

// The engine hands every class's functions to the kit as it starts: the table by class
// number is the one by name, and the kit's class table holds it.
TEST_F(TablebaseIndex, TheKitsClassTableHoldsTheFunctionsOfEachClass) {
  EXPECT_EQ(tablebase_index_table[0][0], nullptr);
  EXPECT_EQ(tablebase_index_table[0][1], nullptr);
  EXPECT_EQ(tablebase_index_table[19], tablebase_index_functions<"kqkr">());
  EXPECT_EQ(tablebase_index_table[59], tablebase_index_functions<"kbnkr">());
  EXPECT_EQ(tablebase_index_table[110], tablebase_index_functions<"kqqkq">());
  for (int32_t c = 0; c < tb::kClassCount; ++c) {
    for (int side = 0; side < 2; ++side) {
      EXPECT_EQ(tb::class_table[c].index[side], tablebase_index_table[c][side]) << tb::class_table[c].name;
      // Null marks class 0 and no other.
      EXPECT_EQ(tb::class_table[c].index[side] == nullptr, c == 0) << tb::class_table[c].name;
    }
  }
}

// The glue, the real kit and an index function together: Black's queen against White's
// rook is read from the kqkr file of the first-named side with White to move swapped.
TEST_F(TablebaseIndex, GlueReadsTheSwappedClassThroughTheKit) {
  kerbo::testing::ScratchDirectory dir("tables");
  place_men({{G1, KING, WHITE}, {A1, ROOK, WHITE}, {C7, KING, BLACK}, {27, QUEEN, BLACK}});
  // Black has the queen (27 is d4), so its list goes first and the flag is 1; [0] then means Black
  // to move.
  uint32_t black_moves = tablebase_index_functions<"kqkr">()[0](black(), white(), kNoEpSquare, 1);
  uint32_t white_moves = tablebase_index_functions<"kqkr">()[1](black(), white(), kNoEpSquare, 1);
  // A size of the index plus one makes the wanted entry the last. The nbw file serves the
  // first-named side to move, here Black, and nbb the other.
  dir.write("kqkr.nbw", black_moves + 1, {{black_moves, 120}});
  dir.write("kqkr.nbb", white_moves + 1, {{white_moves, -110}});
  {
    TablebaseWrapper w;
    w.tablebase_init(dir.str().c_str(), 1);
    ASSERT_EQ(w.pieces, 4);
    // 120 widens to 32760 and scores 29988 for Black; -110 widens to -32750 and scores -29968 for
    // White.
    EXPECT_EQ(w.tablebase_probe(BLACK), 2 * (120 + 32640) - 35532);
    EXPECT_EQ(w.tablebase_probe(WHITE), 2 * (-110 - 32640) + 35532);
    w.tablebase_init((dir / "nothing").string().c_str(), 1);
    EXPECT_EQ(w.pieces, 0);
  }
  // The kit's state outlives the wrapper, so the cache is withdrawn and the path replaced before
  // the test ends.
  tb::kit_set_cache(nullptr, 0);
  tb::kit_init("");
}

}  // namespace
