// The square, pair and count tables from which the index functions number a position
// within its class's table. Built once by the kit's init (build_index_tables).
#pragma once

#include <cstdint>

namespace kerbo::tbkit {

inline constexpr int32_t kPawnPairs = 1806;     // king pairs of classes with a pawn
inline constexpr int32_t kPawnlessPairs = 462;  // king pairs of classes without
inline constexpr int16_t kNoPair = 4000;
inline constexpr uint8_t kNoOrder = 255;
inline constexpr int32_t kKinds = 6;  // 0 pawn of the side not to move, 1 pawn of the
                                      // side to move, 2..5 knight, bishop, rook, queen
inline constexpr int32_t kKindPairs = 21;

// Row of the kind pair (k, j), j <= k, in pair_base and pair_base_pawnless.
constexpr int32_t kind_pair(int32_t k, int32_t j) { return k * (k + 1) / 2 + j; }

// [mover's king][other king]: number of the pair, kNoPair where it is not valid.
extern int16_t pair_index_pawn[64][64];
extern int16_t pair_index_pawnless[64][64];
// [kind][other king][square]: number of the square among those a man of that kind may
// stand on against that king, kNoOrder where it may not.
extern uint8_t square_order[kKinds][64][64];
extern uint8_t square_count[kKinds][64];
// Running sums over the king pairs in pair order of the squares for one man of a kind
// (single) or two men of a kind pair (pair); the totals are the sums over all pairs.
extern uint32_t single_base[kKinds][kPawnPairs];
extern uint32_t single_base_pawnless[kKinds][kPawnlessPairs];
extern uint32_t pair_base[kKindPairs][kPawnPairs];
extern uint32_t pair_base_pawnless[kKindPairs][kPawnlessPairs];
extern uint32_t single_total[kKinds];
extern uint32_t single_total_pawnless[kKinds];
extern uint32_t pair_total[kKindPairs];
extern uint32_t pair_total_pawnless[kKindPairs];

// Builds every table above; later calls do nothing.
void build_index_tables();

// Square maps.
constexpr uint32_t file_mirror(uint32_t s) { return (s & 7) >= 4 ? 7 : 0; }
constexpr uint32_t quadrant_mirror(uint32_t s) {
  return ((s & 7) >= 4 ? 7u : 0u) ^ ((s >> 3) >= 4 ? 56u : 0u);
}
inline constexpr uint32_t invert_mask[2] = {0, 56};
constexpr uint32_t diagonal_reflection(uint32_t s) { return (s & 7) * 8 + (s >> 3); }
constexpr bool in_triangle(uint32_t s) {  // a1, b1, c1, d1, b2, c2, d2, c3, d3, d4
  return (s & 7) < 4 && (s >> 3) <= (s & 7);
}
constexpr bool off_diagonal(uint32_t s) { return (s & 7) != (s >> 3); }
constexpr bool on_or_below_diagonal(uint32_t s) { return (s & 7) >= (s >> 3); }

}  // namespace kerbo::tbkit
