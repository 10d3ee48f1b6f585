// The position record of the console builds: the board as piece types and colours in two
// arrays of words, the unit of their game record.
#pragma once

#include <cstdint>

#include "core/board_image.h"
#include "core/types.h"

namespace kerbo {

// The castling words of the record, in their stored order.
enum : int { WB_WHITE_SHORT = 0, WB_BLACK_SHORT = 1, WB_WHITE_LONG = 2, WB_BLACK_LONG = 3 };

struct WbPositionRecord {
  int32_t piece_type[64];    // PieceType, a1 first
  int32_t piece_colour[64];  // Colour, 2 for an empty square
  int32_t has_castled[2];    // White, Black
  int32_t castle_rights[4];  // by WB_WHITE_SHORT ..: non-zero while the right is held
  int32_t ep_square;         // 0 = none
  int32_t reversible_plies;  // since the last capture or pawn move
  int32_t side_to_move;
};
static_assert(sizeof(WbPositionRecord) == 548, "the record layout is 548 bytes");

// The castling right (CASTLE_WK ..) each stored word stands for.
inline constexpr uint32_t kWbCastleWordRight[4] = {CASTLE_WK, CASTLE_BK, CASTLE_WQ, CASTLE_BQ};

// The normal start: all four rights, White to move.
void wb_init_start_position_record(WbPositionRecord& record);

// The record as the core's neutral board image.
BoardImage wb_record_image(const WbPositionRecord& record);
// The core's loaded position into the record, with side to move (each castling word holds
// its right's own bit value while held).
void wb_store_position_record(WbPositionRecord& record, int side);

}  // namespace kerbo
