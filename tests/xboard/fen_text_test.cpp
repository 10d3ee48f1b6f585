#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "xboard/fen_text.h"

namespace kerbo {
namespace {

TEST(XbFenText, StartPositionAndRest) {
  const char* rest = nullptr;
  const char* const text = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 bm e4;\n";
  const XbPositionRecord* r = xb_parse_board(text, &rest);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::memcmp(r, &kXbStartRecord, sizeof *r), 0);
  EXPECT_EQ(rest, text + 45);
  EXPECT_STREQ(rest, " KQkq - 0 1 bm e4;\n");
  EXPECT_STREQ(xb_position_to_fen(*r), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
}

TEST(XbFenText, ParsedFields) {
  struct Case {
    const char* text;
    const char* fen;  // as written back
    int32_t side;
  };
  const Case cases[] = {
      // The castling, en-passant and counter fields are not read; rights follow the placement.
      {"4k3/8/8/8/8/8/8/4K3 w KQkq e3 5 9", "4k3/8/8/8/8/8/8/4K3 w - -", 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R b -", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", 1},
      {"r3k3/8/8/8/8/8/8/4K2R B", "r3k3/8/8/8/8/8/8/4K2R b Kq -", 1},
      {"1r2k2r/8/8/8/8/8/8/R4K1R W", "1r2k2r/8/8/8/8/8/8/R4K1R w k -", 0},
      // Fewer than eight ranks: the missing ones stay empty, and so does the rest of a short rank.
      {"4k3/8/4K w", "4k3/8/4K3/8/8/8/8/8 w - -", 0},
      {"2k5/pppppppp/ppppppp1/7K w", "2k5/pppppppp/ppppppp1/7K/8/8/8/8 w - -", 0},
  };
  for (const Case& c : cases) {
    const XbPositionRecord* r = xb_parse_board(c.text);
    ASSERT_NE(r, nullptr) << c.text;
    EXPECT_EQ(r->side, c.side) << c.text;
    EXPECT_EQ(r->ep_square, 0) << c.text;
    EXPECT_EQ(r->fifty, 0) << c.text;
    EXPECT_STREQ(xb_position_to_fen(*r), c.fen) << c.text;
  }
}

// The reader's own cases are in tests/io; here, that xb_parse_board reads by the xboard
// rules, which refuse a digit run past the last file.
TEST(XbFenText, ParseBoardReadsByTheXboardRules) {
  EXPECT_EQ(xb_parse_board("4k3/8/8/8/8/8/8/R4K3 w"), nullptr);
  EXPECT_EQ(xb_parse_board(nullptr), nullptr);
  const XbPositionRecord* r = xb_parse_board("4k3/8/8/8/8/8/8/R3K3 w KQkq e3");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->castle[1], 1);
  EXPECT_EQ(r->castle[0] + r->castle[2] + r->castle[3], 0);
  EXPECT_EQ(r->ep_square, 0);
}

// Well-formed text is read whatever its men: the caller refuses what the core cannot take,
// and a test suite passes over such a line instead of ending there.
TEST(XbFenText, WellFormedBoardsAreReadWhateverTheirMen) {
  const char* const cases[] = {
      "8/8/8/8/8/8/8/8 w",                     // no kings
      "4k3/8/8/8/8/8/8/3KK3 w",                // two white kings
      "4k3/8/8/8/PPPPPPPP/PPPPPPPP/N7/4K3 w",  // 18 white men
      "4k3/pppppppp/pppppppp/n7/8/8/8/4K3 b",  // 18 black men
  };
  for (const char* text : cases) {
    const XbPositionRecord* r = xb_parse_board(text);
    ASSERT_NE(r, nullptr) << text;
    EXPECT_EQ(std::string(xb_position_to_fen(*r)).substr(0, std::strlen(text)), text);
  }
}

TEST(XbFenText, WriterTakesOtherBytesAsEmptyAndNamesTheEnPassantSquare) {
  XbPositionRecord r{};  // zeros: no letter anywhere
  EXPECT_STREQ(xb_position_to_fen(r), "8/8/8/8/8/8/8/8 w - -");
  r = kXbStartRecord;
  r.board[12] = ' ';
  r.board[28] = 'P';
  r.board[0] = '?';
  r.side = 1;
  r.ep_square = 20;
  r.castle[0] = 0;
  EXPECT_STREQ(xb_position_to_fen(r), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/1NBQKBNR b Qkq e3");
  r.ep_square = 47;
  EXPECT_STREQ(xb_position_to_fen(r), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/1NBQKBNR b Qkq h6");
}

// Random boards: a board the parser takes is written back to the same placement.
TEST(XbFenText, RandomBoardsRoundTrip) {
  std::mt19937 random(12345);
  const char alphabet[] = "//////12345678kKkKpPnNbBrRqQx9";
  int accepted = 0;
  for (int n = 0; n < 200000; ++n) {
    std::string text;
    const int length = static_cast<int>(random() % 60);
    for (int i = 0; i < length; ++i) text += alphabet[random() % (sizeof alphabet - 1)];
    text += random() % 8 == 0 ? " x" : " w";
    const XbPositionRecord* r = xb_parse_board(text.c_str());
    if (r == nullptr) continue;
    ++accepted;
    const XbPositionRecord copy = *r;
    const std::string fen = xb_position_to_fen(copy);
    const XbPositionRecord* again = xb_parse_board(fen.c_str());
    ASSERT_NE(again, nullptr) << text << " -> " << fen;
    ASSERT_EQ(std::memcmp(again->board, copy.board, sizeof copy.board), 0) << text << " -> " << fen;
  }
  EXPECT_GT(accepted, 100);
}

}  // namespace
}  // namespace kerbo
