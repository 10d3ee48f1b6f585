// The letter-board position record that the game record keeps and the engine loads.
#pragma once

#include <cstdint>

#include "core/board_image.h"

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

// The core's picture of a record: piece letters become squares ("P".."K" White,
// "p".."k" Black, anything else empty) and the four flags the rights bits 1, 2, 4, 8.
BoardImage board_image_of(const PositionRecord& record);

// The facade's load of a record into the engine (its side becomes the side to move).
void engine_load_record(const PositionRecord& record);
// Loads a record into the core's board without touching the engine's side to move.
void load_position_record(const PositionRecord& record);
// The engine's key of a record, computed without disturbing the loaded position.
HashKey record_key(const PositionRecord& record);

}  // namespace kerbo
