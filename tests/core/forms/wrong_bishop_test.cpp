#include "core/build_config.h"
#if KERBO_WRONG_BISHOP_RULE

#include "core/forms/wrong_bishop.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/dark_square.h"

namespace kerbo {
namespace {

Square sq(const char* text) { return (text[0] - 'a') + 8 * (text[1] - '1'); }

TEST(XbIsDarkSquare, Corners) {
  EXPECT_EQ(xb_is_dark_square(sq("a1")), 1);
  EXPECT_EQ(xb_is_dark_square(sq("h8")), 1);
  EXPECT_EQ(xb_is_dark_square(sq("h1")), 0);
  EXPECT_EQ(xb_is_dark_square(sq("a8")), 0);
  EXPECT_EQ(xb_is_dark_square(sq("e4")), 0);
  EXPECT_EQ(xb_is_dark_square(sq("d4")), 1);
}

TEST(WbWrongBishopRookPawn, Cases) {
  struct Case {
    const char* pawn;
    Colour colour;
    const char* bishop;
    const char* king;
    int32_t answer;
  };
  const std::vector<Case> cases = {
      {"h5", WHITE, "f1", "h8", 350},                                  // light bishop, h8 dark
      {"h5", WHITE, "c1", "h8", 0},                                    // dark bishop covers h8
      {"h5", WHITE, "f1", "g5", 0},                                    // same rank
      {"h5", WHITE, "f1", "f8", 0},                                    // not on the g- or h-file
      {"h5", WHITE, "f1", "g6", 350}, {"h4", BLACK, "c1", "g2", 350},  // h1 light, dark bishop
      {"h4", BLACK, "f1", "g2", 0},   {"h4", BLACK, "c1", "h5", 0},    // behind the pawn
      {"a4", BLACK, "f1", "b2", 350},                                  // a1 dark, light bishop
      {"a4", BLACK, "f1", "b6", 0},   {"a4", BLACK, "c1", "b2", 0},
      {"a3", WHITE, "c1", "a7", 350},  // a8 light, dark bishop
      {"a3", WHITE, "f1", "a7", 0},   {"a3", WHITE, "c1", "c7", 0},
      {"b3", WHITE, "c1", "b7", 0},  // no rook pawn
      {"g5", WHITE, "f1", "g8", 0},
  };
  for (const Case& c : cases) {
    Board board;
    for (BoardSquare& s : board) s = BoardSquare{EMPTY, NO_COLOUR};
    board[sq(c.pawn)] = BoardSquare{PAWN, c.colour};
    EXPECT_EQ(wb_wrong_bishop_rook_pawn(board, sq(c.pawn), sq(c.bishop), sq(c.king)), c.answer)
        << c.pawn << " " << c.bishop << " " << c.king;
  }
}

}  // namespace
}  // namespace kerbo

#endif  // KERBO_WRONG_BISHOP_RULE
