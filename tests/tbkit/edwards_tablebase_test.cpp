// The Edwards prober on table files that edwards_table_writer derives from the generated
// tables, and on its own file names and offsets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/blocking_files.h"
#include "support/edwards_test_support.h"

namespace kerbo {
namespace {

using namespace edwards_testing;
using testing::ScratchDirectory;

// Positions whose values are known without the tables: mates, stalemate, rook-pawn
// draws, a pawn that runs; the side that is stronger in them stands as either colour.
TEST_F(EdwardsTables, KnownValues) {
  for (const char* name : {"kqk.tbw", "kqk.tbb", "krk.tbw", "krk.tbb", "kpk.tbw", "kpk.tbb"}) copy(name);
  EdwardsTablebase& tb = tables_in(dir_.str());
  ASSERT_EQ(tb.available, 1);
  struct Case {
    const char *white, *black;
    int side;
    int32_t value;  // 1000: any win
    const char* file;
  } const cases[] = {
      {"Kb6 Qh7", "Ka8", WHITE, 126, "kqk.tbw"},   // Qb7 mate
      {"Kb6 Qb7", "Ka8", BLACK, -126, "kqk.tbb"},  // mated
      {"Ka8", "Kb6 Qb7", WHITE, -126, "kqk.tbb"},  // the same with the colours exchanged
      {"Ka1", "Kb3 Rh1", WHITE, -126, "krk.tbb"},  // mated by Black's rook
      {"Ka1", "Kb3 Rh8", BLACK, 126, "krk.tbw"},   // Rh1 mate
      {"Ke6 Pe7", "Ke8", BLACK, 0, "kpk.tbb"},     // stalemate
      {"Kf5 Ph4", "Kh8", WHITE, 0, "kpk.tbw"},     // rook pawn, king in the corner
      {"Kc5 Pa4", "Ka8", WHITE, 0, "kpk.tbw"},
      {"Ka8 Ph2", "Kg2", BLACK, 0, "kpk.tbb"},     // the pawn is taken
      {"Kg7 Ph5", "Ka1", WHITE, 1000, "kpk.tbw"},  // the pawn runs
      {"Kh8", "Kb2 Pa2", BLACK, 1000, "kpk.tbw"},  // Black's pawn promotes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.white) + " / " + c.black);
    const int32_t value = probe(tb, c.white, c.black, c.side);
    if (c.value == 1000) {
      EXPECT_GT(value, 0);
      EXPECT_LT(value, 126);
    } else {
      EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(leaf(tb), c.file);
  }
}

// Positions in every orientation and colour, with the value the engine's own index finds
// in the generated tables.
TEST_F(EdwardsTables, SamplesMatchTheGeneratedTables) {
  EdwardsTablebase& tb = tables_in(edwards_tables());
  ASSERT_EQ(tb.available, 1);
  std::ifstream in(edwards_tables() / "samples.txt");
  int side, strong, king, man, man_square, other, value, count = 0, mismatches = 0;
  while (in >> side >> strong >> king >> man >> man_square >> other >> value) {
    tb.xb_edwards_clear_pieces();
    ASSERT_EQ(tb.xb_edwards_add_piece(KING, strong, king), 1);
    ASSERT_EQ(tb.xb_edwards_add_piece(man, strong, man_square), 1);
    ASSERT_EQ(tb.xb_edwards_add_piece(KING, 1 - strong, other), 1);
    const int32_t got = tb.xb_edwards_probe(side);
    if (got != value && ++mismatches <= 5)
      ADD_FAILURE() << "side " << side << " strong " << strong << " king " << king << " man " << man << " on "
                    << man_square << " other king " << other << ": " << got << ", expected " << value;
    ++count;
  }
  EXPECT_EQ(count, 9000);
  EXPECT_EQ(mismatches, 0);
}

// File names and offsets of positions the files cannot be asked about by value here.
TEST(EdwardsOrientation, FileNamesAndOffsets) {
  ScratchDirectory empty(tag("empty"));
  struct Case {
    const char *white, *black;
    int side;
    const char* file;
    uint64_t offset;
    const char* moved;  // a man afterwards, as "Bc2": Black's king on c2
  } const cases[] = {
      // Black's king (the designated piece) mirrored in file and rank, then transposed
      // into the triangle: White's king e1 -> h4 is the lowest digit, the queen h8 -> a1
      // the next, Black's king g6 -> c2 (triangle code 5) the highest.
      {"Ke1 Qh8", "Kg6", WHITE, "kqk.tbw", 31 + 0 * 64 + 5 * 4096, "Bc2"},
      // Black's single pawn is designated; on the h-file all squares change wing.
      {"Ke1 Pa2", "Ke8 Ph7", WHITE, "kpkp.tbw", 3 + 15 * 64 + 59 * 4096 + 24 * 262144, "Ba7"},
      {"Kd1 Ph2", "Kd8 Pa7", WHITE, "kpkp.tbw", 3 + 15 * 64 + 59 * 4096 + 24 * 262144, "Ba7"},
      // Black stronger: colours exchanged, the other extension; the lone king e4 -> d4.
      {"Ke4", "Ka1 Rh1", WHITE, "krk.tbb", 7 + 0 * 64 + 9 * 4096, "Bd4"},
      {"Ke4", "Ka1 Rh1", BLACK, "krk.tbw", 7 + 0 * 64 + 9 * 4096, "Bd4"},
      // As many men: the higher types decide (queen before rook). Black's rook a2, the
      // designated piece, is transposed to b1.
      {"Ka1 Ra2", "Kh8 Qh7", WHITE, "kqkr.tbb", 63 + 62 * 64 + 0 * 4096 + 1 * 262144, "Bb1"},
      // With a pawn the ranks are mirrored as well: pawn a2 -> a7, the kings b2 -> b7, h8 -> h1.
      {"Kh8", "Kb2 Pa2", BLACK, "kpk.tbw", 49 + 24 * 64 + 7 * 2048, "Wa7"},
      // Equal types in the order the sort leaves them: rook a1, rook b1, pawn become pawn,
      // rook b1, rook a1; the digits run king e1, rook a1, rook b1, pawn c2 (code 6).
      {"Ra1 Rb1 Pc2 Ke1", "Kh8", WHITE, "krrpk.tbw", 4 + 0 * 64 + 1 * 4096 + 6 * 262144 + 63ull * 8388608,
       "Bh8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.white) + " / " + c.black);
    EdwardsTablebase tb(kNoAnswer);
    tb.xb_edwards_init(empty.str().c_str());
    EXPECT_EQ(probe(tb, c.white, c.black, c.side), kNoAnswer);  // no such file
    EXPECT_EQ(leaf(tb), c.file);
    EXPECT_EQ(tb.offset, c.offset);
    const int s = c.moved[0] == 'W' ? WHITE : BLACK;
    bool found = false;
    for (int i = 0; i < tb.pair_count[s]; ++i) found |= tb.piece_pairs[s][i].square == sq(c.moved + 1);
    EXPECT_TRUE(found) << c.moved;
  }
}

TEST(EdwardsOrientation, EqualTypesSortAsTheExchangeSortLeavesThem) {
  EdwardsTablebase tb(kNoAnswer);
  tb.xb_edwards_clear_pieces();
  add_men(tb, WHITE, "Ra1 Rb1 Pc2 Ke1");
  add_men(tb, BLACK, "Kh8");
  tb.xb_edwards_sort_pieces();
  const Square order[] = {sq("c2"), sq("b1"), sq("a1"), sq("e1")};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tb.piece_pairs[WHITE][i].square, order[i]) << i;
}

// What the prober refuses, and what it answers without a value.
TEST(EdwardsPieces, RefusedPieces) {
  EdwardsTablebase tb(kNoAnswer);
  tb.xb_edwards_clear_pieces();
  for (Square s = 0; s < 8; ++s) EXPECT_EQ(tb.xb_edwards_add_piece(s == 0 ? KING : PAWN, WHITE, s + 8), 1);
  const uint32_t counts = tb.type_counts[WHITE];
  EXPECT_EQ(tb.xb_edwards_add_piece(QUEEN, WHITE, sq("h8")), 0);  // a ninth
  EXPECT_EQ(tb.xb_edwards_add_piece(EMPTY, BLACK, sq("h8")), 0);
  EXPECT_EQ(tb.xb_edwards_add_piece(7, BLACK, sq("h8")), 0);
  EXPECT_EQ(tb.xb_edwards_add_piece(KING, BLACK, 64), 0);
  EXPECT_EQ(tb.xb_edwards_add_piece(KING, BLACK, -1), 0);
  EXPECT_EQ(tb.xb_edwards_add_piece(KING, 2, sq("h8")), 0);
  EXPECT_EQ(tb.pair_count[WHITE], 8);
  EXPECT_EQ(tb.pair_count[BLACK], 0);
  EXPECT_EQ(tb.type_counts[WHITE], counts);
  EXPECT_EQ(tb.type_counts[BLACK], 0u);
  EXPECT_EQ(counts, (1u << 24) + (7u << 4));
}

TEST_F(EdwardsTables, NoValueWithoutOneKingEachOrAFileToRead) {
  // kpk cut short, kqk.tbw a directory, krk missing.
  std::filesystem::copy_file(edwards_tables() / "kpk.tbw", dir_ / "kpk.tbw");
  std::filesystem::resize_file(dir_ / "kpk.tbw", 100);
  std::filesystem::create_directory(dir_ / "kqk.tbw");
  EdwardsTablebase& tb = tables_in(dir_.str());
  ASSERT_EQ(tb.available, 1);
  EXPECT_EQ(probe(tb, "Kd1 Pb1", "Ka1", WHITE), 0);  // offset 67: within what is left
  struct Case {
    const char *white, *black;
    int side;
  } const cases[] = {
      {"Kh8 Pd7", "Ka1", WHITE},      // past the end of kpk.tbw
      {"Kb6 Qh7", "Ka8", WHITE},      // kqk.tbw cannot be read
      {"Ka1 Rh1", "Kc3", WHITE},      // no krk.tbw
      {"Kb6 Qh7 Ka1", "Ka8", WHITE},  // two white kings
      {"Kb6 Qh7", "", WHITE},         // no black king
      {"Kb6 Qh7", "Qa8", BLACK},
  };
  for (const Case& c : cases)
    EXPECT_EQ(probe(tb, c.white, c.black, c.side), kNoAnswer) << c.white << " / " << c.black;
}

// A pipe nobody writes to or a device in a table's place is no table: neither the check at
// start nor a probe waits on it (each runs in a child process that would be killed).
TEST_F(EdwardsTables, APipeOrADeviceIsNoTable) {
  for (const testing::BlockingFile& stand_in : testing::kBlockingFiles) {
    SCOPED_TRACE(stand_in.what);
    ScratchDirectory dir(tag("stand-in"));
    ASSERT_TRUE(stand_in.make((dir / "kpk.tbw").string()));
    EXPECT_EQ(testing::answer_within(5000, [&] { return tables_in(dir.str()).available; }), 0);
    fs::remove(dir / "kpk.tbw");
    fs::copy_file(edwards_tables() / "kpk.tbw", dir / "kpk.tbw");
    ASSERT_TRUE(stand_in.make((dir / "krk.tbw").string()));
    const auto krk_answer = [&] { return probe(tables_in(dir.str()), "Ka1 Rh1", "Kc3", WHITE) == kNoAnswer; };
    EXPECT_EQ(testing::answer_within(5000, krk_answer), 1);
  }
}

}  // namespace
}  // namespace kerbo
