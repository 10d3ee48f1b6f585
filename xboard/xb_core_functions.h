// The core routines the xboard builds keep of their own: the one routine that rebuilds all
// derived state of the loaded board, the start-up and release of the static tables, the
// child-position probe with repetition test and two small diagnostic routines.
#pragma once

#include <cstdint>

#include "core/board.h"
#include "core/types.h"

namespace kerbo {

// xb_recompute_state, the one rebuild of the loaded board's derived state, is the core's
// (core/board.h).
// The key tables (drawn once) and the distance table; 1 when every table stands.
int xb_build_tables();
// The core's tables are static: nothing is left to release.
void xb_free_tables();
// King distance of two squares.
int32_t xb_square_distance(Square a, Square b);

// The squares of the start position whose man has moved or gone (no caller).
int32_t xb_count_moved_pieces(const Board& board);
// "X" for a set bit, "-" for a clear one, a1 to h8, a new line before every rank (no
// caller; held by the builds before 5.09 only).
void xb_print_bitboard(uint32_t low, uint32_t high);

}  // namespace kerbo
