/*
 * Checks the precomputed walk, line, distance and colour tables against hand-written squares and
 * plain file and rank arithmetic. A walk is a chain of lookups that starts at the origin and ends
 * when the origin comes back; next_direction tells where it goes on after a blocked square.
 * Helpers collect these chains into vectors, so the comparisons cover the order of the squares
 * too. The tests only read the tables, which must be filled before they run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/move_tables.h"

namespace kerbo {
namespace {

Square sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

std::vector<Square> squares(std::initializer_list<const char*> names) {
  std::vector<Square> out;
  for (const char* n : names) out.push_back(sq(n));
  return out;
}

// The walk of a kind from f over an empty board.
std::vector<Square> empty_board_walk(int kind, Square f) {
  std::vector<Square> out;
  // Looking up the origin itself yields the first square, and getting the origin back means the
  // end, so a piece without moves gives an empty vector at once.
  for (Square s = next_square[kind][f][f]; s != f; s = next_square[kind][f][s]) out.push_back(s);
  return out;
}

// The capture squares of a pawn kind.
std::vector<Square> pawn_captures(int kind, Square f) {
  std::vector<Square> out;
  // For pawn kinds next_square holds the pushes, so the captures hang on a chain of their own in
  // next_direction.
  for (Square s = next_direction[kind][f][f]; s != f; s = next_direction[kind][f][s]) out.push_back(s);
  return out;
}

TEST(MoveTables, WalkOrderPutsEmptyDirectionsLast) {
  EXPECT_EQ(empty_board_walk(KIND_ROOK, sq("h1")),
            squares({"h2", "h3", "h4", "h5", "h6", "h7", "h8", "g1", "f1", "e1", "d1", "c1", "b1", "a1"}));
  EXPECT_EQ(empty_board_walk(KIND_KNIGHT, sq("a1")), squares({"c2", "b3"}));
  EXPECT_EQ(empty_board_walk(KIND_KING, sq("e1")), squares({"f1", "e2", "d1", "d2", "f2"}));
  EXPECT_EQ(empty_board_walk(KIND_BISHOP, sq("c1")), squares({"b2", "a3", "d2", "e3", "f4", "g5", "h6"}));
}

TEST(MoveTables, BlockedRayJumpsToNextDirection) {
  // Rook on h1 blocked on h3: the walk goes on at g1; after the last direction it ends.
  EXPECT_EQ(next_direction[KIND_ROOK][sq("h1")][sq("h3")], sq("g1"));
  EXPECT_EQ(next_direction[KIND_ROOK][sq("h1")][sq("b1")], sq("h1"));
  EXPECT_EQ(next_square[KIND_ROOK][sq("h1")][sq("a1")], sq("h1"));
  // Squares no walk reaches hold the origin.
  EXPECT_EQ(next_square[KIND_ROOK][sq("h1")][sq("g2")], sq("h1"));
  EXPECT_EQ(next_square[KIND_NONE][sq("e4")][sq("e5")], sq("e4"));
}

// Every piece walk from every square visits exactly the squares its geometry allows, and
// next_direction always leads to the first square of a later direction.
TEST(MoveTables, PieceWalksMatchGeometry) {
  for (int kind : {KIND_KNIGHT, KIND_BISHOP, KIND_ROOK, KIND_QUEEN, KIND_KING}) {
    for (Square f = 0; f < 64; ++f) {
      std::vector<bool> expected(64, false);
      for (Square s = 0; s < 64; ++s) {
        // The origin has df = dr = 0 and would count as both straight and diagonal.
        if (s == f) continue;
        const int df = std::abs(file_of(s) - file_of(f)), dr = std::abs(rank_of(s) - rank_of(f));
        const bool straight = df == 0 || dr == 0, diagonal = df == dr;
        switch (kind) {
          case KIND_KNIGHT: expected[s] = (df == 1 && dr == 2) || (df == 2 && dr == 1); break;
          case KIND_BISHOP: expected[s] = diagonal; break;
          case KIND_ROOK: expected[s] = straight; break;
          case KIND_QUEEN: expected[s] = straight || diagonal; break;
          case KIND_KING: expected[s] = df <= 1 && dr <= 1; break;
        }
      }
      std::vector<bool> seen(64, false);
      for (Square s : empty_board_walk(kind, f)) {
        ASSERT_FALSE(seen[s]) << "kind " << kind << " from " << f << " visits " << s << " twice";
        seen[s] = true;
        const Square next = next_direction[kind][f][s];
        // A knight or king step has no square behind it, so an occupied and an empty square lead
        // on to the same next one.
        if (kind == KIND_KNIGHT || kind == KIND_KING) {
          EXPECT_EQ(next, next_square[kind][f][s]);
        } else if (next != f) {
          // A slider's jump must land beside the origin on another ray: a rook on h1 blocked at h3
          // goes to g1, at distance 1, and the step changes from 8 to -1.
          EXPECT_EQ(distance[f][next], 1) << "kind " << kind << " from " << f << " at " << s;
          EXPECT_NE(line_table[f][next].step, line_table[f][s].step);
        }
      }
      EXPECT_EQ(seen, expected) << "kind " << kind << " from " << f;
    }
  }
}

TEST(MoveTables, PawnPushesAndCaptures) {
  struct Case {
    int kind;
    const char* from;
    std::vector<Square> pushes, captures;
  };
  // The order of the captures counts: White lists the lower file first, Black the higher. Pawns on
  // an edge file have one capture, and the double push exists only from the home rank.
  const Case cases[] = {
      {KIND_WPAWN, "e2", squares({"e3", "e4"}), squares({"d3", "f3"})},
      {KIND_WPAWN, "a2", squares({"a3", "a4"}), squares({"b3"})},
      {KIND_WPAWN, "h5", squares({"h6"}), squares({"g6"})},
      {KIND_WPAWN, "e7", squares({"e8"}), squares({"d8", "f8"})},
      {KIND_WPAWN, "e8", {}, {}},
      {KIND_BPAWN, "e7", squares({"e6", "e5"}), squares({"f6", "d6"})},
      {KIND_BPAWN, "h7", squares({"h6", "h5"}), squares({"g6"})},
      {KIND_BPAWN, "a3", squares({"a2"}), squares({"b2"})},
      {KIND_BPAWN, "d2", squares({"d1"}), squares({"e1", "c1"})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(empty_board_walk(c.kind, sq(c.from)), c.pushes) << c.kind << " " << c.from;
    EXPECT_EQ(pawn_captures(c.kind, sq(c.from)), c.captures) << c.kind << " " << c.from;
  }
}

TEST(MoveTables, LineTable) {
  struct Case {
    const char *a, *b;
    int type, step;
  };
  // Type 3 is a diagonal, 4 a rank or file, 0 no common line; step is the index change of one
  // square from a towards b. From a3 (16) to h1 (7) the difference is -9, a diagonal step by
  // number alone, yet the two share no line.
  const Case cases[] = {
      {"a1", "h8", 3, 9},  {"h8", "a1", 3, -9}, {"h1", "a8", 3, 7}, {"a8", "h1", 3, -7}, {"a1", "a8", 4, 8},
      {"h1", "a1", 4, -1}, {"e4", "e5", 4, 8},  {"d4", "e5", 3, 9}, {"a1", "b3", 0, 0},  {"e4", "e4", 0, 0},
      {"h1", "a2", 0, 0},  {"h2", "a3", 0, 0},  {"a2", "h1", 0, 0}, {"a3", "h1", 0, 0},  // no wrap
  };
  for (const Case& c : cases) {
    const LineEntry e = line_table[sq(c.a)][sq(c.b)];
    EXPECT_EQ(e.type, c.type) << c.a << c.b;
    EXPECT_EQ(e.step, c.step) << c.a << c.b;
  }
}

// Distance counts king moves, the larger of the file and rank differences: e4 to f6 gives max(1,
// 2) = 2.
TEST(MoveTables, DistanceKnightStepAndColours) {
  EXPECT_EQ(distance[sq("a1")][sq("h8")], 7);
  EXPECT_EQ(distance[sq("e4")][sq("f6")], 2);
  EXPECT_EQ(square_colour[sq("a1")], 1);
  EXPECT_EQ(square_colour[sq("h1")], 0);
  EXPECT_EQ(square_colour[sq("h8")], 1);
  for (Square a = 0; a < 64; ++a)
    for (Square b = 0; b < 64; ++b) {
      const int df = std::abs(file_of(a) - file_of(b)), dr = std::abs(rank_of(a) - rank_of(b));
      ASSERT_EQ(knight_step[a][b], (df == 1 && dr == 2) || (df == 2 && dr == 1)) << a << " " << b;
    }
}

}  // namespace
}  // namespace kerbo
