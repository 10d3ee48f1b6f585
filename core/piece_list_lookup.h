// Finding a man of a given type in one side's piece list (slot 0, the king, is skipped).
#pragma once

#include <cstdint>

#include "core/board.h"
#include "core/types.h"

namespace kerbo {

// Square of the first man of type in list, scanning slots 1 upward and comparing the type
// on the board. Callers ask only for a type the list holds; a type not found gives a1,
// and the scan never leaves the list.
inline Square find_piece_in_list(const uint32_t* list, PieceType type) {
  for (int slot = 1; slot < 16; ++slot) {
    Square s = static_cast<Square>(list[slot] & 63);
    if (pos.board[s].type == type) return s;
  }
  return 0;
}

// The same for the second man of type in slot order.
inline Square find_second_piece_in_list(const uint32_t* list, PieceType type) {
  bool seen = false;
  for (int slot = 1; slot < 16; ++slot) {
    Square s = static_cast<Square>(list[slot] & 63);
    if (pos.board[s].type != type) continue;
    if (seen) return s;
    seen = true;
  }
  return 0;
}

}  // namespace kerbo
