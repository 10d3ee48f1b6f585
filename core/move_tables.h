// Move, distance and line tables that drive every board walk.
// They depend on nothing but board geometry, so they are computed by the compiler and
// live in read-only memory: they stand before any constructor runs and need no set-up.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

// Walk kinds: 1 white pawn, 2 knight, 3 bishop, 4 rook, 5 queen, 6 king, 7 black pawn.
enum : int {
  KIND_NONE = 0,
  KIND_WPAWN = 1,
  KIND_KNIGHT = 2,
  KIND_BISHOP = 3,
  KIND_ROOK = 4,
  KIND_QUEEN = 5,
  KIND_KING = 6,
  KIND_BPAWN = 7
};

// Line types of line_table
enum : int8_t { LINE_NONE = 0, LINE_DIAGONAL = 3, LINE_STRAIGHT = 4 };

struct LineEntry {
  int8_t type;  // LINE_STRAIGHT rank or file, LINE_DIAGONAL, LINE_NONE
  int8_t step;  // square-number step from the first square toward the second
};

// A walk of kind k from square f: s = next_square[k][f][f]; while s != f, handle s and go on
// with next_square[k][f][s] when s is empty or next_direction[k][f][s] when it is occupied.
// For pawn kinds next_square walks the pushes and next_direction the capture squares.
// The origin is the end marker. The order of these walks is the order of generated moves.
struct MoveTables {
  uint8_t next_square[8][64][64];
  uint8_t next_direction[8][64][64];
  int8_t distance[64][64];     // king distance
  int8_t knight_step[64][64];  // 1 when a knight's move apart
  LineEntry line_table[64][64];
  int8_t square_colour[64];  // 1 dark (a1), 0 light
};

extern const MoveTables move_tables;

inline constexpr const auto& next_square = move_tables.next_square;
inline constexpr const auto& next_direction = move_tables.next_direction;
inline constexpr const auto& distance = move_tables.distance;
inline constexpr const auto& knight_step = move_tables.knight_step;
inline constexpr const auto& line_table = move_tables.line_table;
inline constexpr const auto& square_colour = move_tables.square_colour;

inline constexpr int32_t kind_of_code[16] = {0, 1, 2, 3, 4, 5, 6, 0, 0, 7, 2, 3, 4, 5, 6, 0};

constexpr int32_t square_colour_of(Square s) { return ((s >> 3) + (s & 7) + 1) & 1; }  // a1 dark = 1

// Builds every one-time table of the core; only the hash keys are left to run time.
void build_tables();

}  // namespace kerbo
