#include <gtest/gtest.h>

#include <string>

#include "uci/notation.h"

namespace kerbo {
namespace {

// The placement field of a record, for round trips.
std::string placement(const PositionRecord& r) {
  std::string out;
  for (int rank = 7; rank >= 0; --rank) {
    int gap = 0;
    for (int file = 0; file < 8; ++file) {
      const char c = r.board[rank * 8 + file];
      if (c == ' ') {
        ++gap;
        continue;
      }
      if (gap) out += static_cast<char>('0' + gap);
      gap = 0;
      out += c;
    }
    if (gap) out += static_cast<char>('0' + gap);
    if (rank) out += '/';
  }
  return out;
}

std::string rights(const PositionRecord& r) {
  std::string out;
  const char letters[] = "KQkq";
  for (int i = 0; i < 4; ++i)
    if (r.castle[i]) out += letters[i];
  return out.empty() ? "-" : out;
}

TEST(Notation, ParseSquare) {
  struct Case {
    const char* text;
    int32_t square;
  };
  const Case cases[] = {{"a1", 0}, {"h1", 7}, {"e4", 28}, {"h8", 63}, {"e4e5", 28}, {"i1", -1},
                        {"a9", -1}, {"a0", -1}, {"A1", -1}, {"", -1}, {"e", -1}};
  for (const Case& c : cases) EXPECT_EQ(parse_square(c.text), c.square) << c.text;
}

TEST(Notation, ParseMove) {
  struct Case {
    const char* text;
    MoveCode move;
  };
  const Case cases[] = {
      {"e2e4", make_move_word(12, 28)},     {"e2e4x", make_move_word(12, 28)},
      {"e2e4 e7e5", make_move_word(12, 28)}, {"e7e8q", make_move_word(52, 60, QUEEN)},
      {"e7e8Q", make_move_word(52, 60, QUEEN)}, {"e7e8n", make_move_word(52, 60, KNIGHT)},
      {"e7e8N", make_move_word(52, 60, KNIGHT)}, {"b7a8r", make_move_word(49, 56, ROOK)},
      {"c2c1b", make_move_word(10, 2, BISHOP)}, {"e7e8k", make_move_word(52, 60)},
      {"e2e9", 0}, {"e2", 0}, {"", 0}, {"z2e4", 0}, {"a1a1", 0},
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
  EXPECT_EQ(is_piece_letter('\0'), 0);
}

TEST(Notation, FenPlacementRoundTrips) {
  const char* fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8",
      "7k/8/8/8/8/8/8/K7",
  };
  for (const char* placement_text : fens) {
    const std::string fen = std::string(placement_text) + " w - -";
    const PositionRecord* r = parse_fen(fen.c_str());
    ASSERT_NE(r, nullptr) << fen;
    EXPECT_EQ(placement(*r), placement_text);
  }
}

TEST(Notation, FenFields) {
  struct Case {
    const char* fen;
    uint32_t side;
    const char* rights;
    uint32_t ep;
  };
  const Case cases[] = {
      {kStartFen, 0, "KQkq", 0},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN1 w KQkq -", 0, "Qkq", 0},   // no h1 rook
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 0, "KQkq", 0},         // ends after side
      {"r3k3/8/8/8/8/8/8/4K2R B", 1, "Kq", 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R b - -", 1, "-", 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Kk -", 0, "Kk", 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R w K", 0, "KQkq", 0},      // field ends with the text: inferred too
      {"r3k2r/8/8/8/8/8/8/R3K2R w Kx e3", 0, "KQkq", 0},  // so does a stray letter; no e.p. read
      {"4k3/8/8/8/4P3/8/8/4K3 b - e3", 1, "-", 20},
      {"4k3/8/8/8/4P3/8/8/4K3 b - e2", 1, "-", 0},
      {"4k3/8/8/8/8/8/8/4K3 w - a3 0 1", 0, "-", 16},
      {"4k3/8/8/8/8/8/8/4K3 w - h6", 0, "-", 47},
      {"4k3/8/8/8/8/8/8/4K3 w - h7", 0, "-", 0},
      {"4k3/8/8/8/8/8/8/4K3 W - -", 0, "-", 0},
  };
  for (const Case& c : cases) {
    const PositionRecord* r = parse_fen(c.fen);
    ASSERT_NE(r, nullptr) << c.fen;
    EXPECT_EQ(r->side, c.side) << c.fen;
    EXPECT_EQ(rights(*r), c.rights) << c.fen;
    EXPECT_EQ(r->ep_square, c.ep) << c.fen;
    EXPECT_EQ(r->fifty, 0u);
    EXPECT_EQ(r->has_castled[0], 0);
    EXPECT_EQ(r->has_castled[1], 0);
  }
}

TEST(Notation, EmptyPlacements) {
  for (const char* fen : {"8/8/8/8/8/8/8/8 w - -", " w - -", "8/8 b"}) {
    const PositionRecord* r = parse_fen(fen);
    ASSERT_NE(r, nullptr) << fen;
    EXPECT_EQ(placement(*r), "8/8/8/8/8/8/8/8") << fen;
  }
}

TEST(Notation, FenFailures) {
  const char* bad[] = {
      "rnbqkbnrp/8/8/8/8/8/8/8 w - -",    // ninth file
      "rnbqkbn/8/8/8/8/8/8/8 w - -",      // seven files before "/"
      "8/8/8/8/8/8/8/8/8 w - -",          // ninth rank
      "9/8/8/8/8/8/8/8 w - -", "0/8/8/8/8/8/8/8 w - -",
      "8/8/8/8/8/8/8/7x w - -",           // no piece letter
      "8/8/8/8/8/8/8/8 x - -", "8/8/8/8/8/8/8/8  w - -", "8/8/8/8/8/8/8/8 ",
      "8/8/8/8/8/8/8/8", "", "rnbqkbnr/pppp",
  };
  for (const char* fen : bad) EXPECT_EQ(parse_fen(fen), nullptr) << '"' << fen << '"';
}

TEST(Notation, InferCastleRightsOnlySets) {
  PositionRecord r = *parse_fen("r3k3/8/8/8/8/8/8/4K2R w - -");
  r.castle[1] = 1;  // kept though the a1 rook is missing
  infer_castle_rights(r);
  EXPECT_EQ(rights(r), "KQq");
}

}  // namespace
}  // namespace kerbo
