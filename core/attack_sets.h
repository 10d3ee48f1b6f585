// Square sets of board geometry for the attack maps: the rays of the eight directions and
// the step attacks of knights and kings, computed by the compiler.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

#include "core/types.h"

namespace kerbo {

using SquareSet = uint64_t;

// Ray directions; the first four run toward higher squares.
enum : int { RAY_N = 0, RAY_E = 1, RAY_NE = 2, RAY_NW = 3, RAY_S = 4, RAY_W = 5, RAY_SW = 6, RAY_SE = 7 };

struct AttackSets {
  SquareSet ray[8][64];  // the squares beyond the origin to the edge, origin excluded
  SquareSet knight[64];
  SquareSet king[64];
};

inline constexpr AttackSets attack_sets = [] {
  constexpr int file_step[8] = {0, 1, 1, -1, 0, -1, -1, 1};
  constexpr int rank_step[8] = {1, 0, 1, 1, -1, 0, -1, -1};
  constexpr int knight_file[8] = {1, 2, 2, 1, -1, -2, -2, -1};
  constexpr int knight_rank[8] = {2, 1, -1, -2, -2, -1, 1, 2};
  const auto on_board = [](int f, int r) { return f >= 0 && f < 8 && r >= 0 && r < 8; };
  AttackSets t{};
  for (int s = 0; s < 64; ++s) {
    const int f = s & 7;
    const int r = s >> 3;
    for (int d = 0; d < 8; ++d) {
      for (int nf = f + file_step[d], nr = r + rank_step[d]; on_board(nf, nr);
           nf += file_step[d], nr += rank_step[d])
        t.ray[d][s] |= SquareSet{1} << (nr * 8 + nf);
      if (on_board(f + file_step[d], r + rank_step[d]))
        t.king[s] |= SquareSet{1} << ((r + rank_step[d]) * 8 + f + file_step[d]);
      if (on_board(f + knight_file[d], r + knight_rank[d]))
        t.knight[s] |= SquareSet{1} << ((r + knight_rank[d]) * 8 + f + knight_file[d]);
    }
  }
  return t;
}();

// The first occupied square from `from` in a direction. With none, the edge square the
// direction runs to (h8 or a1): its own ray is empty, so ray_until still gives the whole
// ray, and a caller tells the two apart by testing the square against the ray.
constexpr Square first_on_ray(int direction, Square from, SquareSet occupied) {
  const SquareSet men = attack_sets.ray[direction][from] & occupied;
  return direction < RAY_S ? std::countr_zero(men | (SquareSet{1} << 63))
                           : 63 - std::countl_zero(men | SquareSet{1});
}
template <int kDirection>
constexpr Square first_on_ray(Square from, SquareSet occupied) {
  return first_on_ray(kDirection, from, occupied);
}

// The direction of a step between squares of one line (+8 north, -1 west, +9 north-east...).
constexpr int ray_of_step(int step) {
  switch (step) {
    case 8: return RAY_N;
    case 1: return RAY_E;
    case 9: return RAY_NE;
    case 7: return RAY_NW;
    case -8: return RAY_S;
    case -1: return RAY_W;
    case -9: return RAY_SW;
    default: return RAY_SE;
  }
}

// The squares from `from` in a direction up to and including `first`, a square of that ray.
template <int kDirection>
constexpr SquareSet ray_until(Square from, Square first) {
  return attack_sets.ray[kDirection][from] ^ attack_sets.ray[kDirection][first];
}

// The squares a rook (a bishop) on from reaches, up to and including the first man of
// each line.
constexpr SquareSet straight_reach(Square from, SquareSet occupied) {
  return ray_until<RAY_N>(from, first_on_ray<RAY_N>(from, occupied)) |
         ray_until<RAY_E>(from, first_on_ray<RAY_E>(from, occupied)) |
         ray_until<RAY_S>(from, first_on_ray<RAY_S>(from, occupied)) |
         ray_until<RAY_W>(from, first_on_ray<RAY_W>(from, occupied));
}
constexpr SquareSet diagonal_reach(Square from, SquareSet occupied) {
  return ray_until<RAY_NE>(from, first_on_ray<RAY_NE>(from, occupied)) |
         ray_until<RAY_NW>(from, first_on_ray<RAY_NW>(from, occupied)) |
         ray_until<RAY_SE>(from, first_on_ray<RAY_SE>(from, occupied)) |
         ray_until<RAY_SW>(from, first_on_ray<RAY_SW>(from, occupied));
}

// The squares the pawns of a side capture onto, one set per capture direction (each holds
// a square at most once).
struct PawnCaptures {
  SquareSet toward_a;
  SquareSet toward_h;
};
constexpr PawnCaptures pawn_captures(SquareSet pawns, int side) {
  constexpr SquareSet kNotFileA = ~0x0101010101010101ull;
  constexpr SquareSet kNotFileH = ~0x8080808080808080ull;
  return side == WHITE ? PawnCaptures{(pawns & kNotFileA) << 7, (pawns & kNotFileH) << 9}
                       : PawnCaptures{(pawns & kNotFileA) >> 9, (pawns & kNotFileH) >> 7};
}

// Calls f with each direction of a slider's walk (as std::integral_constant), in the order
// of the move tables' walks, which is the order of generated moves: a rook east, north,
// west, south; a bishop north-west, north-east, south-east, south-west; a queen both, the
// rook's first.
template <typename F>
constexpr void for_walk_directions(PieceType type, F&& f) {
  if (type != BISHOP) {
    f(std::integral_constant<int, RAY_E>{});
    f(std::integral_constant<int, RAY_N>{});
    f(std::integral_constant<int, RAY_W>{});
    f(std::integral_constant<int, RAY_S>{});
  }
  if (type != ROOK) {
    f(std::integral_constant<int, RAY_NW>{});
    f(std::integral_constant<int, RAY_NE>{});
    f(std::integral_constant<int, RAY_SE>{});
    f(std::integral_constant<int, RAY_SW>{});
  }
}

}  // namespace kerbo
