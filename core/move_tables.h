// One-time move, distance and line tables that drive every board walk.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

// Walk kinds: 1 white pawn, 2 knight, 3 bishop, 4 rook, 5 queen, 6 king, 7 black pawn.
enum : int { KIND_NONE = 0, KIND_WPAWN = 1, KIND_KNIGHT = 2, KIND_BISHOP = 3, KIND_ROOK = 4,
             KIND_QUEEN = 5, KIND_KING = 6, KIND_BPAWN = 7 };

struct LineEntry {
  int32_t type;  // 4 rank or file, 3 diagonal, 0 none
  int32_t step;
};

extern uint8_t next_square[8][64][64];
extern uint8_t next_direction[8][64][64];
extern int32_t distance[64][64];
extern int32_t knight_step[64][64];
extern LineEntry line_table[64][64];

inline constexpr int32_t kind_of_code[16] = {0, 1, 2, 3, 4, 5, 6, 0, 0, 7, 2, 3, 4, 5, 6, 0};

constexpr int32_t square_colour_of(Square s) { return ((s >> 3) + (s & 7) + 1) & 1; }  // a1 dark = 1

void build_tables();
void build_move_tables();
void build_distance_table();
void build_knight_step_table();
void build_line_table();

}  // namespace kerbo
