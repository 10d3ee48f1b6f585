// Evaluation terms over the pawn evaluator: the pawn-structure score, the outside and
// unstoppable passed pawns, and the race of passers in pawn endings.
#pragma once

#include <cstdint>

#include "core/build_config.h"
#include "core/types.h"

namespace kerbo {

// Before 5.21 the rule of the square is the older one of core/forms/older_square_rule (a
// king to move beside the pawn does not count as catching it), and positions with kings
// and pawns only have no race term of their own (eval_pawn_ending_passers is not called).
inline constexpr bool kOlderSquareRule = KERBO_OLDER_SQUARE_RULE;
// The 4.2x builds and the first builds have no outside-passer term.
inline constexpr bool kHasOutsidePasser = build::from(500);

// The pawn score from side's view, from the pawn hash or evaluated and stored there.
int32_t eval_pawn_structure(int side);
// Outside-passer and unstoppable-passer terms; needs a passed-pawn file flag set.
int32_t eval_passed_pawns(int side);
// The unstoppable-passer race for positions with kings and pawns only.
int32_t eval_pawn_ending_passers(int side);

// The rule of the square: 1 when the king on k cannot catch the pawn on p.
int32_t white_passer_unstoppable(Square p, Square k, int defender_to_move);
int32_t black_passer_unstoppable(Square p, Square k, int defender_to_move);

}  // namespace kerbo
