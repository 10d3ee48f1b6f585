/*
 * Each function turns the letter-board record into the core's board image first, then passes that
 * image to the core call that loads, keys or checks it.
 */
#include "uci/position_record.h"

#include "core/engine.h"
#include "core/position_check.h"

namespace kerbo {

void engine_load_record(const PositionRecord& record) { engine.engine_load_position(board_image_of(record)); }

void load_position_record(const PositionRecord& record) { load_board_image(board_image_of(record)); }

HashKey record_key(const PositionRecord& record) { return board_image_key(board_image_of(record)); }

const char* position_fault(const PositionRecord& record) {
  return position_fault(board_image_of(record), kSideNotToMoveInCheck);
}

}  // namespace kerbo
