// Puts a few men on the engine's board and builds the piece lists the tablebase code reads.
#pragma once

#include <initializer_list>

#include "core/board.h"

namespace kerbo::testing {

struct Man {
  Square square;
  PieceType type;
  Colour colour;
};

// Kings first in each list, the other men in the order given.
inline void place_men(std::initializer_list<Man> men, Square ep_square = 0) {
  for (auto& s : pos.board) s = {EMPTY, NO_COLOUR};
  pos.lists = {};
  pos.ep_square = ep_square;
  for (const Man& man : men) {
    pos.board[man.square] = {man.type, man.colour};
    ++pos.lists.piece_count[piece_code(man.type, man.colour)];
    if (man.type == KING) {
      pos.lists.piece_list[man.colour][0] = static_cast<uint32_t>(man.square);
    } else {
      int slot = ++pos.lists.piece_last[man.colour];
      pos.lists.piece_list[man.colour][slot] = static_cast<uint32_t>(man.square);
    }
  }
  set_men_from_board();
}

}  // namespace kerbo::testing
