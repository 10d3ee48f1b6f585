/*
 * Checks the conversion between coordinate text and squares or 16-bit move words, in both
 * directions. Tables fix what the parsers accept and refuse, further cases fix the writer's
 * five-character layout, and a final sweep feeds the writer's output back to the parser, so the
 * two must agree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "xboard/coordinate_notation.h"

namespace kerbo {
namespace {

TEST(XbCoordinateNotation, ParseSquare) {
  struct Case {
    const char* text;
    int32_t square;
  };
  // A square is file plus eight times rank, so e4 is 4 + 8 * 3 = 28. The backquote and @ sit just
  // before a and A in ASCII, testing the lower bound.
  const Case cases[] = {{"a1", 0},    {"h1", 7},  {"e4", 28}, {"h8", 63}, {"A1", 0},  {"H8", 63},
                        {"E4e5", 28}, {"i1", -1}, {"I1", -1}, {"a9", -1}, {"a0", -1}, {"", -1},
                        {"e", -1},    {"4e", -1}, {"`1", -1}, {"@1", -1}};
  for (const Case& c : cases) EXPECT_EQ(xb_parse_square(c.text), c.square) << c.text;
}

TEST(XbCoordinateNotation, ParseMove) {
  struct Case {
    const char* text;
    MoveCode move;
  };
  // An unknown fifth character leaves a plain move, whereas a bad square yields 0.
  const Case cases[] = {
      {"e2e4", make_move_word(12, 28)},
      {"E2E4", make_move_word(12, 28)},
      {"e7e8q", make_move_word(52, 60, QUEEN)},
      {"E7E8Q", make_move_word(52, 60, QUEEN)},
      {"e7e8n", make_move_word(52, 60, KNIGHT)},
      {"b7a8R", make_move_word(49, 56, ROOK)},
      {"c2c1b", make_move_word(10, 2, BISHOP)},
      {"e7e8", make_move_word(52, 60)},
      {"e7e8 q", make_move_word(52, 60)},
      {"e7e8k", make_move_word(52, 60)},
      {"e7e8p", make_move_word(52, 60)},
      {"e7e8c", make_move_word(52, 60)},
      {"e2e4qxyz", make_move_word(12, 28, QUEEN)},
      {"e2e", 0},
      {"e2", 0},
      {"", 0},
      {"z2e4", 0},
      {"e2e9", 0},
      {"e2-e4", 0},
      {"a1a1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(xb_parse_move(c.text), c.move) << c.text;
}

TEST(XbCoordinateNotation, MoveTextIsFiveCharacters) {
  EXPECT_STREQ(xb_move_to_text(make_move_word(12, 28)), "e2e4 ");
  // Indexed by promotion value: 2 to 5 give letters, the others a space that keeps the length at
  // five.
  const char* const letters = "  NBRQ  ";
  for (PieceType promotion = 0; promotion < 8; ++promotion) {
    const std::string expected = std::string("a7b8") + letters[promotion];
    EXPECT_EQ(xb_move_to_text(make_move_word(48, 57, promotion)), expected) << promotion;
  }
  // Only the low 16 bits are written: flags above them change nothing.
  EXPECT_STREQ(xb_move_to_text(make_move_word(63, 0, QUEEN) | MOVE_CAPTURE | MOVE_CHECK), "h8a1Q");
}

TEST(XbCoordinateNotation, TextOfEveryMoveParsesBack) {
  const PieceType promotions[] = {EMPTY, KNIGHT, BISHOP, ROOK, QUEEN};
  for (Square from = 0; from < 64; ++from)
    for (Square to = 0; to < 64; ++to)
      for (const PieceType promotion : promotions) {
        const MoveCode move = make_move_word(from, to, promotion);
        // Only the zero word is skipped; b1b1, 1 + 64 = 65, must still round-trip.
        if (move == 0) continue;  // "a1a1 " is no move
        ASSERT_EQ(xb_parse_move(xb_move_to_text(move)), move) << xb_move_to_text(move);
      }
}

}  // namespace
}  // namespace kerbo
