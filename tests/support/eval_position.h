// Test positions for the evaluation: a FEN loaded into the core and prepared as for a
// search (position_loader.h), and the same position with the colours exchanged.
#pragma once

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>

#include "core/board.h"
#include "core/engine.h"
#include "core/evaluation.h"
#include "support/position_loader.h"

namespace kerbo::testing {

inline Square square_of(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

// The board turned by 180 degrees with the colours exchanged: Black reads every table
// turned that way, so this is the position the rules score alike for the other side.
inline std::string rotate_fen(const std::string& fen) {
  std::istringstream in(fen);
  std::string placement, side = "w", castling = "-";
  in >> placement >> side >> castling;
  std::string rotated(placement.rbegin(), placement.rend());
  for (char& c : rotated)
    if (std::isalpha(static_cast<unsigned char>(c)))
      c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                      : static_cast<char>(std::toupper(c));
  return rotated + (side == "w" ? " b " : " w ") + castling;
}

// An entry standing for the move that led to the position.
inline MoveListEntry no_move() { return MoveListEntry{0, 0}; }

}  // namespace kerbo::testing
