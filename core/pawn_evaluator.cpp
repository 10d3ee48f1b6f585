#include "core/pawn_evaluator.h"

#include "core/zobrist.h"

namespace kerbo {

PawnEvaluator pawn_eval;

void PawnEvaluator::pawn_bits_add(Square s, Colour c) {
  if (c == WHITE)
    white_pawns |= uint64_t{1} << s;
  else
    black_pawns |= uint64_t{1} << s;
  pawn_key ^= zobrist.pawn_keys[c == WHITE ? 0 : 1][s];
}

void PawnEvaluator::pawn_bits_remove(Square s, Colour c) {
  if (c == WHITE)
    white_pawns &= ~(uint64_t{1} << s);
  else
    black_pawns &= ~(uint64_t{1} << s);
  pawn_key ^= zobrist.pawn_keys[c == WHITE ? 0 : 1][s];
}

void PawnEvaluator::pawn_eval_reset() {
  white_pawns = 0;
  black_pawns = 0;
  pawn_key = 0;
}

}  // namespace kerbo
