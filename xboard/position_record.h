// The letter-board position record of the xboard builds: the unit of their game record and
// what their position object loads into the engine.
#pragma once

#include <cstdint>

#include "io/letter_board.h"

namespace kerbo {

// All its words 32-bit, the has-castled flags too.
using XbPositionRecord = LetterBoardRecord<int32_t, int32_t>;
static_assert(sizeof(XbPositionRecord) == 100, "the record layout is 100 bytes");

namespace detail {
constexpr XbPositionRecord make_start_record() {
  XbPositionRecord r{};
  const char* const back = "RNBQKBNR";
  for (int file = 0; file < 8; ++file) {
    r.board[file] = back[file];
    r.board[8 + file] = 'P';
    for (int rank = 2; rank < 6; ++rank) r.board[rank * 8 + file] = ' ';
    r.board[48 + file] = 'p';
    r.board[56 + file] = static_cast<char>(back[file] - 'A' + 'a');
  }
  for (int32_t& right : r.castle) right = 1;
  return r;
}
}  // namespace detail

// The game's normal start: all four castling rights, White to move.
inline constexpr XbPositionRecord kXbStartRecord = detail::make_start_record();

}  // namespace kerbo
