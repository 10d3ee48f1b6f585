// Which positions the evaluation asks the Edwards tables about, and the scores it makes of
// their answers.
#include <gtest/gtest.h>

#include "core/build_config.h"
#include "core/types.h"
#include "io/edwards_tablebase.h"

namespace kerbo {
namespace {

constexpr bool kConsole = build::kIsEarly;

TEST(EdwardsScore, Gate) {
  struct Case {
    const char* what;
    int32_t white_men, black_men, white_rooks, black_rooks;
    bool xboard, console;
  } const cases[] = {
      {"kk", 0, 0, 0, 0, true, true},
      {"kpk", 1, 0, 0, 0, true, true},
      {"kqkr", 1, 1, 0, 1, true, true},
      {"kbnk", 2, 0, 0, 0, true, true},
      {"krpkr", 2, 1, 1, 1, true, false},
      {"krkrp", 1, 2, 1, 1, true, false},
      {"krrkr", 2, 1, 2, 1, true, false},
      {"knnpk", 3, 0, 0, 0, false, false},
      {"krnkp", 2, 1, 1, 0, false, false},
      {"krrkrr", 2, 2, 2, 2, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(xb_edwards_gate(c.white_men, c.black_men, c.white_rooks, c.black_rooks), kConsole ? c.console : c.xboard)
        << c.what;
}

TEST(EdwardsScore, Conversion) {
  struct Case {
    int32_t g, ply;
    Score draw_value, xboard, console;
  } const cases[] = {
      {0, 3, 25, -25, 0},  {0, 4, 25, 25, 0},   {0, 0, -10, -10, 0},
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

}  // namespace
}  // namespace kerbo
