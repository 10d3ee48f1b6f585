// A whole game of the file-match mode from the start position: two starts of the program
// taking turns until it ends by mate, a draw rule or the length of the file (up to 402
// starts, hence slow).
#include <gtest/gtest.h>

#include "support/match_game.h"

namespace kerbo {
namespace {

TEST(FileMatchGame, FromTheStartPosition) {
  testing::StockfishReferee referee;
  if (!referee.start()) GTEST_SKIP() << "stockfish is not installed";
  ScratchDirectory dir;
  const std::string result = testing::play_to_the_end(referee, "", true);
  EXPECT_FALSE(result.empty());
}

}  // namespace
}  // namespace kerbo
