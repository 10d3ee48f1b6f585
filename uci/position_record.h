// The letter-board position record that the game record keeps and the engine loads.
#pragma once

#include <cstdint>

#include "core/board_image.h"
#include "io/letter_board.h"

namespace kerbo {

using PositionRecord = LetterBoardRecord<uint32_t, int16_t>;
static_assert(sizeof(PositionRecord) == 96);

// The facade's load of a record into the engine (its side becomes the side to move).
void engine_load_record(const PositionRecord& record);
// Loads a record into the core's board without touching the engine's side to move.
void load_position_record(const PositionRecord& record);
// The engine's key of a record, computed without disturbing the loaded position.
HashKey record_key(const PositionRecord& record);

// Why the engine cannot search the record's position, or null when it can (kings side by
// side are the check they are). The position loaded in the engine is left as it was.
const char* position_fault(const PositionRecord& record);

}  // namespace kerbo
