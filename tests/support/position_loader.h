// The tests' one way to set the core up on a FEN: read by io's FEN reader (fen_image.h),
// loaded through the engine's facade and prepared as a search root is. No front end is
// involved, so the core's tests and the front ends' use it alike.
#pragma once

#include <cstring>
#include <string>

#include "core/board.h"
#include "core/engine.h"
#include "core/move_generation.h"
#include "support/fen_image.h"

namespace kerbo::testing {

// Loads the FEN with `fifty` plies on the fifty-move count (the FEN's counters are not
// read) and prepares it for a search by its side to move, which becomes the engine's.
// Gives that side.
inline int load_fen(const std::string& fen, int fifty = 0) {
  BoardImage image = fen_image(fen);
  image.fifty = fifty;
  engine.engine_load_position(image);
  const int side = static_cast<int>(image.side);
  prepare_search(side);
  // The root list clears the marks at the start of every search; the node count restarts,
  // so marks left by an earlier position would read as this one's.
  std::memset(generator_state.evasion_marks, 0, sizeof generator_state.evasion_marks);
  return side;
}

}  // namespace kerbo::testing
