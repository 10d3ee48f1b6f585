// Pawn sets, pawn key, masks, structure terms and the pawn hash.
// The sets and key are kept up to date move by move by making and unmaking moves.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

class PawnEvaluator {
 public:
  uint64_t white_pawns = 0;
  uint64_t black_pawns = 0;
  uint32_t pawn_key = 0;

  void pawn_bits_add(Square s, Colour c);
  void pawn_bits_remove(Square s, Colour c);
  // Clears the pawn sets, the pawn key and the whole pawn hash.
  void pawn_eval_reset();
};

extern PawnEvaluator pawn_eval;

}  // namespace kerbo
