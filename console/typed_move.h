// The opponent's moves as the console builds read them: "e2e4", "E7E8C"; the fifth
// character names a promotion in French (C knight, F bishop, T rook, D or nothing queen).
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

// A move's code for matching typed moves: from | to << 6 | the promotion bits, 0 for a
// queen or no promotion, 0x1000 rook, 0x2000 bishop, 0x3000 knight.
uint32_t wb_typed_move_code(Move move);
// The first move of list[0, count) whose code is `code`, or null.
const MoveListEntry* wb_find_move_by_code(uint32_t code, const MoveListEntry* list, int32_t count);
// The legal move the word names, or null. Only the first five characters count.
const MoveListEntry* wb_parse_move(const char* word, const MoveListEntry* list, int32_t count);

}  // namespace kerbo
