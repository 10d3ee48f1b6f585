// Hash keys, drawn once from the engine's own generator; the book is keyed with them,
// so the seed and the order of the draws must never change.
#pragma once

#include <cstdint>

#include "core/build_config.h"

namespace kerbo {

// From 5.13 the pawn keys are drawn keys of their own. Before, a pawn's key is the low
// word of its piece key (as in the xboard builds), so that the pawn hash and the shelter
// cache still spread the pawn configurations over their entries.
inline constexpr bool kHasPawnKeys = build::from(513);

struct ZobristTables {
  uint64_t piece_keys[16][64];  // by PieceCode and square
  uint64_t castle_keys[16];     // by rights held; all four rights give 0
  uint64_t ep_keys[64];         // by en-passant square; entry 0 is never used
  uint32_t pawn_keys[2][64];    // by colour and square (see kHasPawnKeys)
};

extern ZobristTables zobrist;

// Additive lagged-Fibonacci generator (lags 24 and 55) from 55 fixed seed words.
struct AdditiveRandom {
  uint32_t state[55] = {};
  int32_t k = 0;
  int32_t j = 0;
  int32_t first_use = 1;

  uint32_t next();
};

// The next number of the engine's one generator.
uint32_t next_random();
// Fills `zobrist` on the first call; later calls keep the keys.
void build_zobrist_keys();

}  // namespace kerbo
