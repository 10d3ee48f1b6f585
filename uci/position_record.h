// The letter-board position record that the game record keeps and the engine loads.
#pragma once

#include <cstdint>

namespace kerbo {

struct PositionRecord {
  char board[64];          // a1 first; piece letters, blank for empty
  uint32_t castle[4];      // WK, WQ, BK, BQ flags
  uint32_t side;           // 0 white, 1 black
  uint32_t ep_square;      // 0 for none
  int16_t has_castled[2];
  uint32_t fifty;
};
static_assert(sizeof(PositionRecord) == 96);

}  // namespace kerbo
