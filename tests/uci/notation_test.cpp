/*
 * Checks the translation between text and the engine's own data: squares, moves, piece letters and
 * FEN. Moves are tested in both directions, with code 0 standing for "no move". The FEN tests also
 * cover the shared record that parse_fen returns and the castling rights inferred from a board.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/fen_image.h"
#include "uci/notation.h"

namespace kerbo {
namespace {

using testing::castling_text;

// A square is file + 8 * (rank - 1), so e4 is 4 + 24 = 28. Text after the first two characters is
// ignored; -1 means no square.
TEST(Notation, ParseSquare) {
  struct Case {
    const char* text;
    int32_t square;
  };
  const Case cases[] = {{"a1", 0},  {"h1", 7},  {"e4", 28}, {"h8", 63}, {"e4e5", 28}, {"i1", -1},
                        {"a9", -1}, {"a0", -1}, {"A1", -1}, {"", -1},   {"e", -1}};
  for (const Case& c : cases) EXPECT_EQ(parse_square(c.text), c.square) << c.text;
}

// Only the notation is judged, not the chess. A fifth character that is no promotion letter is
// dropped, so "e7e8k" reads as e7e8. "a1a1" encodes as 0, the same value as a failure.
TEST(Notation, ParseMove) {
  struct Case {
    const char* text;
    MoveCode move;
  };
  const Case cases[] = {
      {"e2e4", make_move_word(12, 28)},
      {"e2e4x", make_move_word(12, 28)},
      {"e2e4 e7e5", make_move_word(12, 28)},
      {"e7e8q", make_move_word(52, 60, QUEEN)},
      {"e7e8Q", make_move_word(52, 60, QUEEN)},
      {"e7e8n", make_move_word(52, 60, KNIGHT)},
      {"e7e8N", make_move_word(52, 60, KNIGHT)},
      {"b7a8r", make_move_word(49, 56, ROOK)},
      {"c2c1b", make_move_word(10, 2, BISHOP)},
      {"e7e8k", make_move_word(52, 60)},
      {"e2e9", 0},
      {"e2", 0},
      {"", 0},
      {"z2e4", 0},
      {"a1a1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_move(c.text), c.move) << c.text;
}

TEST(Notation, MoveTextRoundTripsEveryMove) {
  for (MoveCode from = 0; from < 64; ++from)
    for (MoveCode to = 0; to < 64; ++to)
      for (PieceType promo : {EMPTY, KNIGHT, BISHOP, ROOK, QUEEN}) {
        const MoveCode m = make_move_word(static_cast<Square>(from), static_cast<Square>(to), promo);
        const std::string text = move_to_text(m);
        ASSERT_EQ(text.size(), promo ? 5u : 4u);
        // Code 0 prints as "0000", which names no squares to read back.
        if (m != 0) {
          ASSERT_EQ(parse_move(text.c_str()), m) << text;
        }
      }
  EXPECT_STREQ(move_to_text(0), "0000");  // no move: the protocol's null move
  // Promotions in lower case, as client libraries want them; they read back either way.
  EXPECT_STREQ(move_to_text(make_move_word(52, 60, QUEEN)), "e7e8q");
  EXPECT_STREQ(move_to_text(make_move_word(10, 2, KNIGHT)), "c2c1n");
  EXPECT_STREQ(move_to_text(make_move_word(12, 28)), "e2e4");
  EXPECT_STREQ(move_to_text(make_move_word(52, 60, KING)), "e7e8");  // types 6, 7 print no letter
  EXPECT_STREQ(move_to_text(make_move_word(52, 60, 7)), "e7e8");
}

TEST(Notation, PromotionLettersAndPieceLetters) {
  const char expected[8] = {0, 0, 'N', 'B', 'R', 'Q', 0, 0};
  for (PieceType t = 0; t < 8; ++t) EXPECT_EQ(promotion_letter(make_move_word(52, 60, t)), expected[t]) << t;
  for (char c : std::string("pnbrqkPNBRQK")) EXPECT_EQ(is_piece_letter(c), 1) << c;
  for (char c : std::string(" x1/-0aA")) EXPECT_EQ(is_piece_letter(c), 0) << c;
  // Tested apart because a string built from a literal ends before its zero byte.
  EXPECT_EQ(is_piece_letter('\0'), 0);
}

// The reader's own cases are in tests/io; here, that parse_fen reads by the UCI rules into
// its one static record.
TEST(Notation, ParseFenReadsByTheUciRules) {
  const PositionRecord* r = parse_fen("4k3/8/8/8/8/8/8/R4K3 w Q e3");  // over-long last rank
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->board[0], 'R');
  EXPECT_EQ(r->board[5], 'K');
  EXPECT_EQ(castling_text(*r), "-");  // no king at home
  // e3 is 4 + 8 * 2 = 20, kept although White is to move; the reader does not check it against the
  // side.
  EXPECT_EQ(r->ep_square, 20u);
  // The same address comes back, so this call has overwritten what r showed before.
  EXPECT_EQ(parse_fen(kStartFen), r);
  EXPECT_EQ(castling_text(*r), "KQkq");
  EXPECT_EQ(parse_fen("8/8/8/8/8/8/8/8 x - -"), nullptr);
}

TEST(Notation, InferCastleRightsOnlySets) {
  // Copied, because the next parse_fen would change the shared record.
  PositionRecord r = *parse_fen("r3k3/8/8/8/8/8/8/4K2R w - -");
  r.castle[1] = 1;  // kept though the a1 rook is missing
  // The rooks on h1 and a8 add K and q; h8 is empty, so k stays unset.
  infer_castle_rights(r);
  EXPECT_EQ(castling_text(r), "KQq");
}

}  // namespace
}  // namespace kerbo
