// The neutral picture of a position that every front end hands the core: each front end
// keeps its own position record and converts it to this before loading.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

struct BoardImage {
  BoardSquare squares[64];  // a1 first; an empty square is {EMPTY, NO_COLOUR}
  uint32_t castle_rights;   // CASTLE_WK | CASTLE_WQ | CASTLE_BK | CASTLE_BQ
  Square ep_square;         // 0 = none
  int32_t has_castled[2];
  int32_t fifty;
  uint32_t side;  // 0 White, 1 Black to move
};

}  // namespace kerbo
