// Hash keys, drawn once from the engine's own generator; the book is keyed with them.
#pragma once

#include <cstdint>

namespace kerbo {

struct ZobristTables {
  uint64_t piece_keys[16][64];
  uint64_t castle_keys[16];
  uint64_t ep_keys[64];
  uint32_t pawn_keys[2][64];
};

extern ZobristTables zobrist;

uint32_t next_random();
void build_zobrist_keys();

}  // namespace kerbo
