// The one position check of the front ends: the boards it refuses, with the texts of each
// front end, and the loaded position it leaves alone.
#include <gtest/gtest.h>

#include <cstring>

#include "core/board.h"
#include "core/engine.h"
#include "core/position_check.h"
#include "support/fen_image.h"

namespace kerbo {
namespace {

using testing::fen_image;

TEST(PositionCheck, FaultsAsEachFrontEndNamesThem) {
  struct Case {
    const char* fen;
    const char* uci;     // the fault with kings side by side as the check they are
    const char* xboard;  // ... named on their own
  };
  const char* const in_check = "the side not to move is in check";
  const char* const side_by_side = "the kings stand side by side";
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", nullptr, nullptr},
      {"4k3/8/8/8/8/8/8/4K3 b", nullptr, nullptr},
      {"4k3/8/8/8/8/8/8/8 w", "White needs exactly one king", "White needs exactly one king"},
      {"4k3/8/8/8/8/8/8/3KK3 w", "White needs exactly one king", "White needs exactly one king"},
      {"3kk3/8/8/8/8/8/8/4K3 w", "Black needs exactly one king", "Black needs exactly one king"},
      {"4k3/8/8/8/8/8/8/P3K3 w", "pawn on the first or last rank", "pawn on the first or last rank"},
      {"4k2p/8/8/8/8/8/8/4K3 w", "pawn on the first or last rank", "pawn on the first or last rank"},
      // A pawn on its last rank is named before a missing king.
      {"7p/8/8/8/8/8/8/4K3 w", "pawn on the first or last rank", "pawn on the first or last rank"},
      {"4k3/8/8/8/PPPPPPPP/PPPPPPPP/N7/4K3 w", "more than 16 white men", "more than 16 white men"},
      {"qqqqkqqq/qqqqqqqq/q7/8/8/8/8/4K3 w", "more than 16 black men", "more than 16 black men"},
      {"8/8/8/8/8/8/3k4/4K3 w", in_check, side_by_side},
      {"8/8/8/8/8/8/3k4/4K3 b", in_check, side_by_side},
      {"4k3/4R3/8/8/8/8/8/4K3 w", in_check, in_check},  // White to move, Black in check
      {"4k3/4R3/8/8/8/8/8/4K3 b", nullptr, nullptr},    // Black to move in check
      {"4k3/8/8/8/8/8/4r3/4K3 b", in_check, in_check},
      {"4k3/8/8/8/B7/8/8/6K1 w", in_check, in_check},
      {"4k3/4n3/8/8/8/8/8/4R1K1 w", nullptr, nullptr},  // the line is blocked
      // The en-passant square: a pawn of the side that just moved must have passed it.
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", nullptr, nullptr},
      {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3", nullptr, nullptr},
      {"4k3/8/8/8/8/8/8/4K3 w - e6", "no pawn can just have passed the en-passant square",
       "no pawn can just have passed the en-passant square"},
      {"4k3/8/8/4p3/8/8/8/4K3 w - e3", "no pawn can just have passed the en-passant square",
       "no pawn can just have passed the en-passant square"},
      {"4k3/4p3/8/4p3/8/8/8/4K3 w - e6", "no pawn can just have passed the en-passant square",
       "no pawn can just have passed the en-passant square"},
      {"4k3/8/4n3/4p3/8/8/8/4K3 w - e6", "no pawn can just have passed the en-passant square",
       "no pawn can just have passed the en-passant square"},
  };
  for (const Case& c : cases) {
    const BoardImage image = fen_image(c.fen);
    const char* uci = position_fault(image, kSideNotToMoveInCheck);
    const char* xboard = position_fault(image, kKingsSideBySide);
    EXPECT_STREQ(uci, c.uci) << c.fen;
    EXPECT_STREQ(xboard, c.xboard) << c.fen;
  }
}

TEST(PositionCheck, PieceListFaultOfTheLoadedBoard) {
  load_board_image(fen_image("4k3/8/8/8/8/8/8/4K3 w"));
  EXPECT_EQ(piece_list_fault(pos.board), nullptr);
  load_board_image(fen_image("4k3/8/8/8/8/8/8/4KK2 w"));
  EXPECT_STREQ(piece_list_fault(pos.board), "White needs exactly one king");
}

TEST(PositionCheck, LeavesTheLoadedPositionAsItWas) {
  const BoardImage start = fen_image("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
  engine.engine_load_position(start);
  prepare_search(WHITE);
  const PositionState before = pos;
  EXPECT_STREQ(position_fault(fen_image("4k3/4R3/8/8/8/8/8/4K3 w"), kSideNotToMoveInCheck),
               kSideNotToMoveInCheck);
  EXPECT_EQ(position_fault(fen_image("4k3/4R3/8/8/8/8/8/4K3 b"), kSideNotToMoveInCheck), nullptr);
  EXPECT_EQ(std::memcmp(pos.board, before.board, sizeof pos.board), 0);
  EXPECT_EQ(std::memcmp(pos.lists.piece_count, before.lists.piece_count, sizeof pos.lists.piece_count), 0);
  EXPECT_EQ(pos.castle_rights, before.castle_rights);
  EXPECT_EQ(pos.hash_key, before.hash_key);
}

}  // namespace
}  // namespace kerbo
