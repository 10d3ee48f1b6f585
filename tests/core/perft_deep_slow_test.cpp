/*
 * Checks perft leaf counts at depths beyond those of perft_test.cpp, which stops at 4.
 */
#include <gtest/gtest.h>

#include "support/perft_cases.h"
#include "support/perft_counter.h"

namespace kerbo::test {
namespace {

TEST(PerftDeep, StandardPositions) {
  // One depth per kStandardPerft entry, in the same order; a position added there needs its depth
  // here.
  const int depths[] = {6, 5, 6, 5, 5, 5};
  int i = 0;
  for (const PerftCase& c : kStandardPerft) {
    const int depth = depths[i++];
    EXPECT_EQ(perft_fen(c.fen, depth), c.counts[depth - 1]) << c.name << " depth " << depth;
  }
}

// Cases listing fewer than five counts run nothing here.
TEST(PerftDeep, KingsAndPawnsFile) {
  for (const FilePerftCase& c : read_perft_file(kings_pawns_file()))
    for (size_t depth = 5; depth <= c.counts.size(); ++depth)
      EXPECT_EQ(perft_fen(c.fen, static_cast<int>(depth)), c.counts[depth - 1])
          << c.fen << " depth " << depth;
}

}  // namespace
}  // namespace kerbo::test
