#include <gtest/gtest.h>

#include "perft_counter.h"

namespace kerbo::test {
namespace {

Square sq(const char* text) { return (text[1] - '1') * 8 + (text[0] - 'a'); }

struct WordCase {
  const char* what;
  const char* fen;
  int colour;
  const char* square;
  AttackWord word;
};

TEST(ComputeAttacks, Words) {
  const WordCase cases[] = {
      {"rook alone below its queen", "7k/8/8/8/Q7/8/8/R6K w - -", WHITE, "a4", 0x10001},
      {"queen plus the rook's x-ray", "7k/8/8/8/Q7/8/8/R6K w - -", WHITE, "a5", 0x1002},
      {"queen plus the rook's x-ray", "7k/8/8/8/Q7/8/8/R6K w - -", WHITE, "a8", 0x1002},
      {"rook and queen both reach", "7k/8/8/8/Q7/8/8/R6K w - -", WHITE, "a3", 0x11002},
      {"no x-ray behind an own bishop", "7k/8/8/8/8/2B5/1B6/K7 w - -", WHITE, "d4", 0x100001},
      {"x-ray behind an own queen", "7k/8/8/8/8/2Q5/1B6/K7 w - -", WHITE, "d4", 0x1002},
      {"checker with a queen behind it is one check", "4k3/8/8/8/4R3/8/8/4Q2K w - -", WHITE, "e8", 0x10001},
      {"the ray goes on behind the king", "8/4k3/8/8/8/8/8/4R2K w - -", WHITE, "e8", 0x10001},
      {"two knights", "4k3/8/8/8/8/8/8/1N3N1K w - -", WHITE, "d2", 0x2000002},
      {"black pawns capture downward", "4k3/8/8/3p4/8/8/8/4K3 w - -", BLACK, "e4", 0x10000001},
      {"black pawns capture downward", "4k3/8/8/3p4/8/8/8/4K3 w - -", BLACK, "d6", 0},
      {"a king counts", "4k3/8/8/8/8/8/8/4K3 w - -", WHITE, "d2", 0x101},
      {"knight and rook give a double check", "4k3/8/3N4/8/8/8/8/4R2K b - -", WHITE, "e8", 0x1010002},
  };
  for (const WordCase& c : cases) {
    ASSERT_GE(load_fen(c.fen), 0) << c.fen;
    AttackMap map;
    compute_attacks(c.colour, map);
    EXPECT_EQ(map[sq(c.square)], c.word) << c.what << " (" << c.square << ")";
  }
}

TEST(ComputeAttacks, LeavesTheBoardAsItWas) {
  load_fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
  const PositionState before = pos;
  AttackMap map;
  compute_attacks(WHITE, map);
  compute_attacks(BLACK, map);
  EXPECT_EQ(std::memcmp(before.board, pos.board, sizeof pos.board), 0);
  EXPECT_EQ(std::memcmp(&before.lists, &pos.lists, sizeof pos.lists), 0);
}

struct AttackedCase {
  const char* fen;
  const char* square;
  int by_white;
  int by_black;
};

TEST(AttackTests, FindTheFirstAttackerOfEachKind) {
  const AttackedCase cases[] = {
      {"4k3/8/8/8/4P3/8/8/4K3 w - -", "d5", 1, 0},  // white pawn forward
      {"4k3/8/8/8/4P3/8/8/4K3 w - -", "d3", 0, 0},
      {"4k3/8/8/3p4/8/8/8/4K3 w - -", "c4", 0, 1},  // black pawn downward
      {"4k3/8/8/8/8/8/8/4K3 w - -", "e2", 0, 0},    // kings are not looked at
      {"4k3/8/8/8/8/8/8/1N2K3 w - -", "c3", 1, 0},
      {"4k3/8/8/8/8/2p5/8/B3K3 w - -", "d4", 0, 0},  // the pawn blocks the bishop
      {"4k3/8/8/8/8/2p5/8/B3K3 w - -", "b2", 1, 1},
      {"q3k3/8/8/8/8/8/8/4K3 w - -", "a1", 0, 1},
      {"q3k3/8/8/8/8/8/8/4K3 w - -", "h1", 0, 1},
      {"4k3/8/8/8/8/8/8/r3K3 w - -", "d1", 0, 1},
      {"4k3/8/8/8/8/8/8/r2NK3 w - -", "e1", 0, 0},  // blocked rook
  };
  for (const AttackedCase& c : cases) {
    ASSERT_GE(load_fen(c.fen), 0) << c.fen;
    EXPECT_EQ(attacked_by_white(sq(c.square)), c.by_white) << c.fen << " " << c.square;
    EXPECT_EQ(attacked_by_black(sq(c.square)), c.by_black) << c.fen << " " << c.square;
  }
}

struct LegalityCase {
  const char* what;
  const char* fen;
  const char* move;
  int legal;
};

TEST(LegalityTests, AfterTheMoveIsMade) {
  const LegalityCase cases[] = {
      {"e.p. empties the king's rank", "8/8/8/KPp4r/8/8/8/7k w - c6", "b5c6", 0},
      {"e.p. empties the king's rank", "8/8/8/8/k2Pp2Q/8/8/4K3 b - d3", "e4d3", 0},
      {"plain e.p.", "8/8/8/KPp5/8/8/8/7k w - c6", "b5c6", 1},
      {"pinned knight", "4r2k/8/8/8/8/8/4N3/4K3 w - -", "e2c3", 0},
      {"pinned rook along the pin", "4r2k/8/8/8/8/8/4R3/4K3 w - -", "e2e5", 1},
      {"pinned rook takes the pinner", "4r2k/8/8/8/8/8/4R3/4K3 w - -", "e2e8", 1},
      {"pinned rook leaves the pin", "4r2k/8/8/8/8/8/4R3/4K3 w - -", "e2d2", 0},
      {"pinned bishop along the diagonal", "7k/8/8/8/7q/8/5B2/4K3 w - -", "f2g3", 1},
      {"pinned bishop leaves the diagonal", "7k/8/8/8/7q/8/5B2/4K3 w - -", "f2e3", 0},
      {"a rook does not pin on a diagonal", "7k/8/8/8/7r/8/5B2/4K3 w - -", "f2e3", 1},
      {"a man between the pinner and the line", "7k/8/8/8/7q/6p1/5B2/4K3 w - -", "f2e3", 1},
      {"black pinned pawn", "4k3/4p3/8/8/8/8/8/4Q2K b - -", "e7e6", 1},
      {"black pinned pawn", "4k3/3p4/8/1B6/8/8/8/7K b - -", "d7d6", 0},
  };
  for (const LegalityCase& c : cases) {
    const int side = load_fen(c.fen);
    ASSERT_GE(side, 0) << c.fen;
    MoveListEntry* e = find_move(side, c.move);
    ASSERT_NE(e, nullptr) << c.what << ": " << c.move << " not generated";
    make_move(side, 0, e);
    const int legal = side == WHITE ? white_move_was_legal(*e) : black_move_was_legal(*e);
    unmake_move(0);
    EXPECT_EQ(legal, c.legal) << c.what << ": " << c.move;
  }
}

}  // namespace
}  // namespace kerbo::test
