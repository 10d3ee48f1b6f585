// The one FEN reader under the rules of both front ends and of the tests' positions: what
// each refuses, and what each makes of the fields behind the side letter.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "io/fen_reader.h"
#include "support/fen_image.h"

namespace kerbo {
namespace {

using testing::castling_text;
using UciShaped = LetterBoardRecord<uint32_t, int16_t>;
using XboardShaped = LetterBoardRecord<int32_t, int32_t>;

// The placement field of a record, for round trips.
template <typename Record>
std::string placement(const Record& r) {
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

TEST(FenReader, RefusedTexts) {
  struct Case {
    const char* text;
    bool uci_refuses, xboard_refuses;
  };
  const Case cases[] = {
      {"rnbqkbnrp/8/8/8/8/8/8/8 w - -", true, true},  // ninth file
      {"rnbqkbn/8/8/8/8/8/8/8 w - -", true, true},    // seven files before "/"
      {"8/8/8/8/8/8/8/8/8 w - -", true, true},        // ninth rank
      {"9/8/8/8/8/8/8/8 w - -", true, true},
      {"0/8/8/8/8/8/8/8 w - -", true, true},
      {"8/8/8/8/8/8/8/7x w - -", true, true},  // no piece letter
      {"8/8/8/8/8/8/8/8 x - -", true, true},
      {"8/8/8/8/8/8/8/8  w - -", true, true},
      {"8/8/8/8/8/8/8/8 ", true, true},
      {"8/8/8/8/8/8/8/8", true, true},
      {"", true, true},
      {"rnbqkbnr/pppp", true, true},
      {"ppppppppp/8/8/8/8/8/8/4K2k w", true, true},  // nine men on a rank
      {"p8/8/8/8/8/8/8/4K2k w", true, true},         // nine squares on a rank
      {"44k/8/8/8/8/8/8/4K3 w", true, true},         // likewise by digits
      {"4k3/8/8/8/8/8/8/4K3R w", true, true},        // a ninth man on the last rank read
      {"4k3/7/8/8/8/8/8/4K3 w", true, true},         // "/" behind a short rank
      {"4k3/8/8/8/8/8/8/4K3/8 w", true, true},       // a ninth rank
      {"4k3/8/8/8/8/8/8/4K3/ w", true, true},        // "/" behind the first rank
      {"4k3/8/8/8/8/8/8/4K3 ", true, true},          // no side letter
      // A ninth square by a digit at the end of the placement: only xboard looks.
      {"4k3/8/8/8/8/8/8/R4K3 w", false, true},
      {"4k3/8/8/8/8/8/8/4K88888888888888888888888888 w", false, true},
  };
  for (const Case& c : cases) {
    UciShaped uci;
    XboardShaped xboard;
    EXPECT_EQ(!read_fen(c.text, kUciFen, uci), c.uci_refuses) << '"' << c.text << '"';
    EXPECT_EQ(!read_fen(c.text, kXboardFen, xboard), c.xboard_refuses) << '"' << c.text << '"';
  }
  UciShaped r;
  EXPECT_FALSE(read_fen(nullptr, kUciFen, r));
  ASSERT_TRUE(read_fen("4k3/8/8/8/8/8/8/R4K3 w", kUciFen, r));
  EXPECT_EQ(placement(r), "4k3/8/8/8/8/8/8/R4K2");  // what lies past h1 is not read
}

TEST(FenReader, RestIsTheTextBehindTheSideLetter) {
  const char* const text = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 bm e4;\n";
  const char* rest = nullptr;
  XboardShaped r;
  ASSERT_TRUE(read_fen(text, kXboardFen, r, &rest));
  EXPECT_EQ(rest, text + 45);
  rest = "untouched";
  EXPECT_FALSE(read_fen("4k3/8/8/8/8/8/8/4K3 x", kXboardFen, r, &rest));
  EXPECT_STREQ(rest, "untouched");
}

TEST(FenReader, PlacementsRoundTrip) {
  const char* placements[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8",
      "7k/8/8/8/8/8/8/K7",
  };
  for (const char* placement_text : placements) {
    const std::string fen = std::string(placement_text) + " w - -";
    UciShaped uci;
    XboardShaped xboard;
    ASSERT_TRUE(read_fen(fen.c_str(), kUciFen, uci)) << fen;
    ASSERT_TRUE(read_fen(fen.c_str(), kXboardFen, xboard)) << fen;
    EXPECT_EQ(placement(uci), placement_text);
    EXPECT_EQ(placement(xboard), placement_text);
  }
  // Fewer than eight ranks, or none: those not given stay empty.
  for (const char* fen : {"8/8/8/8/8/8/8/8 w - -", " w - -", "8/8 b"}) {
    UciShaped r;
    ASSERT_TRUE(read_fen(fen, kUciFen, r)) << fen;
    EXPECT_EQ(placement(r), "8/8/8/8/8/8/8/8") << fen;
  }
}

// The fields behind the side letter under the three rules: UCI, xboard (never read: rights
// from the placement, no en-passant square) and the tests' (as written).
TEST(FenReader, CastlingAndEnPassantFields) {
  struct Case {
    const char* fen;
    uint32_t side;
    const char* uci_rights;
    uint32_t uci_ep;
    const char* xboard_rights;
    const char* written_rights;
    uint32_t written_ep;
  };
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 0, "KQkq", 0, "KQkq", "KQkq", 0},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN1 w KQkq -", 0, "Qkq", 0, "Qkq", "KQkq", 0},  // no h1 rook
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 0, "KQkq", 0, "KQkq", "-", 0},  // ends after side
      {"r3k3/8/8/8/8/8/8/4K2R B", 1, "Kq", 0, "Kq", "-", 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R b - -", 1, "-", 0, "KQkq", "-", 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Kk -", 0, "Kk", 0, "KQkq", "Kk", 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R w K", 0, "KQkq", 0, "KQkq", "K",
       0},  // field ends with the text: inferred too
      {"r3k2r/8/8/8/8/8/8/R3K2R w Kx e3", 0, "KQkq", 0, "KQkq", "K",
       0},  // so does a stray letter; no e.p. read
      {"1r2k2r/8/8/8/8/8/8/R4K1R W", 0, "k", 0, "k", "-", 0},
      {"4k3/8/8/8/4P3/8/8/4K3 b - e3", 1, "-", 20, "-", "-", 20},
      {"4k3/8/8/8/4P3/8/8/4K3 b - e2", 1, "-", 0, "-", "-", 0},
      {"4k3/8/8/8/8/8/8/4K3 w - a3 0 1", 0, "-", 16, "-", "-", 16},
      {"4k3/8/8/8/8/8/8/4K3 w KQkq h6 5 9", 0, "-", 47, "-", "KQkq", 47},
      {"4k3/8/8/8/8/8/8/4K3 w - h7", 0, "-", 0, "-", "-", 0},
      {"4k3/8/8/8/8/8/8/4K3 W - -", 0, "-", 0, "-", "-", 0},
  };
  for (const Case& c : cases) {
    UciShaped uci;
    XboardShaped xboard;
    XboardShaped written;
    ASSERT_TRUE(read_fen(c.fen, kUciFen, uci)) << c.fen;
    ASSERT_TRUE(read_fen(c.fen, kXboardFen, xboard)) << c.fen;
    ASSERT_TRUE(read_fen(c.fen, testing::kTestFen, written)) << c.fen;
    EXPECT_EQ(uci.side, c.side) << c.fen;
    EXPECT_EQ(xboard.side, static_cast<int32_t>(c.side)) << c.fen;
    EXPECT_EQ(castling_text(uci), c.uci_rights) << c.fen;
    EXPECT_EQ(castling_text(xboard), c.xboard_rights) << c.fen;
    EXPECT_EQ(castling_text(written), c.written_rights) << c.fen;
    EXPECT_EQ(uci.ep_square, c.uci_ep) << c.fen;
    EXPECT_EQ(xboard.ep_square, 0) << c.fen;
    EXPECT_EQ(written.ep_square, static_cast<int32_t>(c.written_ep)) << c.fen;
    // The counters are never read; nobody has castled.
    EXPECT_EQ(uci.fifty, 0u);
    EXPECT_EQ(xboard.fifty, 0);
    EXPECT_EQ(uci.has_castled[0] + uci.has_castled[1], 0);
    EXPECT_EQ(xboard.has_castled[0] + xboard.has_castled[1], 0);
  }
}

// The one conversion of both records: letters to men, flags to rights bits, a square off
// the board to none.
TEST(FenReader, BoardImageOfARecord) {
  XboardShaped r;
  ASSERT_TRUE(read_fen("r3k2r/8/8/8/4P3/8/8/R3K2R b KQkq e3", kUciFen, r));
  r.board[1] = '?';
  r.has_castled[WHITE] = 1;
  r.fifty = 7;
  BoardImage image = board_image_of(r);
  EXPECT_EQ(image.squares[0].type, ROOK);
  EXPECT_EQ(image.squares[0].colour, WHITE);
  EXPECT_EQ(image.squares[60].type, KING);
  EXPECT_EQ(image.squares[60].colour, BLACK);
  EXPECT_EQ(image.squares[1].type, EMPTY);  // any other byte is an empty square
  EXPECT_EQ(image.squares[1].colour, NO_COLOUR);
  EXPECT_EQ(image.castle_rights, CASTLE_WK | CASTLE_WQ | CASTLE_BK | CASTLE_BQ);
  EXPECT_EQ(image.ep_square, 20);
  EXPECT_EQ(image.side, 1u);
  EXPECT_EQ(image.has_castled[WHITE], 1);
  EXPECT_EQ(image.fifty, 7);
  r.castle[1] = 0;
  r.ep_square = 64;
  image = board_image_of(r);
  EXPECT_EQ(image.castle_rights, CASTLE_WK | CASTLE_BK | CASTLE_BQ);
  EXPECT_EQ(image.ep_square, 0);
}

}  // namespace
}  // namespace kerbo
