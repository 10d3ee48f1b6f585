#include <gtest/gtest.h>

#include "support/perft_cases.h"
#include "support/perft_counter.h"

namespace kerbo::test {
namespace {

class StandardPerft : public ::testing::TestWithParam<PerftCase> {};

// Depths that stay fast under the sanitizers; the deeper ones are in perft_deep_slow_test.cpp.
TEST_P(StandardPerft, MatchesPublishedCount) {
  const PerftCase& c = GetParam();
  const int depth = c.counts[3] <= 250000 ? 4 : 3;
  EXPECT_EQ(perft_fen(c.fen, depth), c.counts[depth - 1]) << "depth " << depth;
}

// The legal root list holds exactly the leaves of depth 1.
TEST_P(StandardPerft, LegalListMatchesDepthOne) {
  const PerftCase& c = GetParam();
  const int side = load_fen(c.fen);
  ASSERT_GE(side, 0);
  EXPECT_EQ(static_cast<uint64_t>(generate_legal_moves(root_moves, side, 0)), c.counts[0]);
}

INSTANTIATE_TEST_SUITE_P(Positions, StandardPerft, ::testing::ValuesIn(kStandardPerft),
                         [](const auto& info) { return std::string(info.param.name); });

// Kings and pawns only: the special generators, e.p. chances and pawn checks.
TEST(Perft, KingsAndPawnsFile) {
  const auto cases = read_perft_file(kings_pawns_file());
  ASSERT_GE(cases.size(), 10u);
  for (const FilePerftCase& c : cases) {
    ASSERT_FALSE(c.counts.empty()) << c.fen;
    for (size_t depth = 1; depth <= c.counts.size() && depth <= 4; ++depth)
      EXPECT_EQ(perft_fen(c.fen, static_cast<int>(depth)), c.counts[depth - 1])
          << c.fen << " depth " << depth;
    const int side = load_fen(c.fen);
    EXPECT_EQ(static_cast<uint64_t>(generate_legal_moves(root_moves, side, 0)), c.counts[0]) << c.fen;
  }
}

}  // namespace
}  // namespace kerbo::test
