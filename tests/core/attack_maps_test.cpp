/*
 * Checks the maps of attacked squares, the quick tests for a single square and the legality tests
 * run after a move. An attack word holds a count in its low bits and a field for each kind of
 * piece above it. Fixed words are compared first; then a slow walk over the move tables builds the
 * same maps again, to be held against the fast ones in thousands of positions. Everything works on
 * the global position, so a FEN has to be loaded first and moves have to be taken back.
 */
#include <gtest/gtest.h>

#include "core/move_tables.h"
#include "support/perft_counter.h"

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
  // Each direct attacker adds 1 and its kind bit, so two knights give 0x2000002. An x-ray adds
  // only 1: on a5 the queen gives 0x1001 and the rook behind it makes 0x1002. On e8 the rook with
  // a queen behind it stays at 0x10001, so a count of 2 on the king's square means a real double
  // check, as with knight and rook.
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

// The maps counted square by square along the move tables' walks, as a second opinion on
// the set-based maps: every man adds its kind to the squares it reaches; a ray that meets
// an own man attacking further along the line (rook or queen on ranks and files, queen on
// diagonals) adds the count alone up to and including the next man; the other king is no
// obstacle.
void walked_map(int side, AttackMap& map) {
  std::memset(map, 0, sizeof(AttackMap));
  const BoardSquare* b = pos.board;
  const Square enemy_king = static_cast<Square>(pos.lists.piece_list[1 - side][0]);
  // The king is seen through, so the squares behind it on the line count as attacked and it can't
  // step back out of a check that way.
  const auto occupied = [&](Square s) { return s != enemy_king && b[s].colour != NO_COLOUR; };
  for (Square from = 0; from < 64; ++from) {
    if (b[from].colour != side) continue;
    const PieceType type = b[from].type;
    // One addition raises the count and the kind's field together.
    const AttackWord a = attack_kind_bit[type] + 1;
    if (type == PAWN || type == KNIGHT || type == KING) {
      const int kind = type == PAWN ? (side == WHITE ? KIND_WPAWN : KIND_BPAWN) : type;
      const uint8_t* nd = next_direction[kind][from];
      // next_direction links the reachable squares into a ring that ends when it comes back to
      // from.
      for (Square s = nd[from]; s != from; s = nd[s]) map[s] += a;
      continue;
    }
    for (const int kind : {KIND_ROOK, KIND_BISHOP}) {
      if (type != QUEEN && type != kind) continue;
      const uint8_t* ns = next_square[kind][from];
      const uint8_t* nd = next_direction[kind][from];
      // next_square steps on along the ray, next_direction jumps to the start of the next one; the
      // last ray leads back to from.
      for (Square s = ns[from]; s != from;) {
        map[s] += a;
        if (!occupied(s)) {
          s = ns[s];
          continue;
        }
        if (b[s].colour == side && (b[s].type == QUEEN || (kind == KIND_ROOK && b[s].type == ROOK))) {
          // The two tables agree on the last square of a ray, where there is nothing further to
          // step to; that ends the x-ray at the edge.
          for (Square t = s; ns[t] != nd[t];) {
            t = ns[t];
            map[t] += 1;
            if (occupied(t)) break;
          }
        }
        s = nd[s];
      }
    }
  }
  AttackWord& w = map[enemy_king];
  const AttackWord kinds = w & ~kAttackCountMask;
  // A count above 1 with a single kind bit is a checker with an x-ray behind it: 0x10002 becomes
  // 0x10001. Knight and rook, 0x1010002, match none of the three and keep their 2, as do two
  // rooks, whose field holds 2.
  if ((w & kAttackCountMask) > 1 &&
      (kinds == attack_kind_bit[ROOK] || kinds == attack_kind_bit[BISHOP] || kinds == attack_kind_bit[QUEEN]))
    w = kinds | 1;
}

void expect_walked_maps(const char* fen, int& positions) {
  ++positions;
  AttackMap walked[2];
  walked_map(WHITE, walked[WHITE]);
  walked_map(BLACK, walked[BLACK]);
  AttackMap pair[2];
  compute_attack_maps(pair[WHITE], pair[BLACK]);
  for (int c = WHITE; c <= BLACK; ++c) {
    AttackMap single;
    compute_attacks(c, single);
    for (Square s = 0; s < 64; ++s) {
      // A mismatch leaves only this function, so the walk through the tree goes on. The FEN shown
      // is the root's; positions, counted over all the roots, tells which position failed.
      ASSERT_EQ(single[s], walked[c][s])
          << fen << " colour " << c << " square " << s << " position " << positions;
      ASSERT_EQ(pair[c][s], walked[c][s])
          << fen << " colour " << c << " square " << s << " position " << positions;
    }
  }
}

// Every position two plies from positions full of batteries, pins, checks, promotions and
// e.p. chances.
TEST(ComputeAttacks, MatchTheWalkedMapsThroughATree) {
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
      "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
      "1q2r1k1/3R1pp1/1Q5p/4B3/2b5/6P1/5PBP/6K1 w - -",
      "4k3/8/8/2Q1R3/8/8/2B5/B3K2q b - -",
      "3k4/8/8/Rq1r4/8/1B6/8/Q3K3 w - -",
  };
  int positions = 0;
  for (const char* fen : fens) {
    const int side = load_fen(fen);
    ASSERT_GE(side, 0) << fen;
    expect_walked_maps(fen, positions);
    MoveListEntry* first = root_moves;
    // The attacks of the ply are marked invalid before each generation, so maps of a sibling
    // position can't be taken for current.
    search_flags.node_count += 1;
    attacks_valid[0] = 0;
    const int count = generate_moves(first, side, 0);
    for (int i = 0; i < count; ++i) {
      // The generator also gives moves that leave the king in check, so legality is asked once the
      // move is on the board.
      make_move(side, 0, &first[i]);
      if (last_move_legal(side, first[i])) {
        expect_walked_maps(fen, positions);
        // The replies go behind the first list in the same array, which the outer loop still
        // reads.
        MoveListEntry* second = first + count;
        search_flags.node_count += 1;
        attacks_valid[1] = 0;
        const int replies = generate_moves(second, 1 - side, 1);
        for (int j = 0; j < replies; ++j) {
          make_move(1 - side, 1, &second[j]);
          if (last_move_legal(1 - side, second[j])) expect_walked_maps(fen, positions);
          unmake_move(1);
        }
      }
      // Outside the if, since an illegal move was made as well and has to be undone.
      unmake_move(0);
    }
  }
  EXPECT_GT(positions, 5000);
}

struct AttackedCase {
  const char* fen;
  const char* square;
  int by_white;
  int by_black;
};

TEST(AttackTests, FindTheFirstAttackerOfEachKind) {
  // Kings are left out here, though the maps count them (0x101 above), so a square guarded by the
  // king alone gives 0. On b2 both the bishop and the black pawn, which captures downward, reach
  // the square.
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
  // In the first row the capture takes both pawns off the fifth rank, which opens the line from h5
  // to the king on a5. A pinned piece may move as long as it stays on the line or takes the
  // pinner. The pinner must also move that way: a rook on h4 doesn't attack along the diagonal to
  // e1.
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
    // Asked before the move is taken back, since both functions judge the board as it stands after
    // it.
    const int legal = side == WHITE ? white_move_was_legal(*e) : black_move_was_legal(*e);
    unmake_move(0);
    EXPECT_EQ(legal, c.legal) << c.what << ": " << c.move;
  }
}

}  // namespace
}  // namespace kerbo::test
