// The rule of the square of the builds before 5.21, one function for both colours in the
// pawn's own frame: whether the defending king can still catch a passed pawn.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

// 1 when the pawn on p cannot be caught by the king on k, else 0. Both squares are seen
// from the pawn's side, so that the pawn runs toward the eighth rank (for a black pawn,
// 63 - square for both). defender_to_move: the king's side is to move.
int32_t passer_square_rule_519(Square p, Square k, int defender_to_move);

// The callers' frame, with the arguments of white_passer_unstoppable and
// black_passer_unstoppable: the pawn's square, the defending king's square, whether the
// defender is to move.
inline int32_t white_passer_square_rule_519(Square p, Square k, int defender_to_move) {
  return passer_square_rule_519(p, k, defender_to_move);
}
inline int32_t black_passer_square_rule_519(Square p, Square k, int defender_to_move) {
  return passer_square_rule_519(63 - p, 63 - k, defender_to_move);
}

}  // namespace kerbo
