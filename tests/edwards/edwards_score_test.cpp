// Which positions the evaluation asks the Edwards tables about, and the scores it makes of
// their answers.
#include <gtest/gtest.h>

#include "core/build_config.h"
#include "xboard/edwards_tablebase.h"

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

}  // namespace
}  // namespace kerbo
