// The letter-board position record of the xboard builds: the unit of their game record and
// what their position object loads into the engine.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

struct XbPositionRecord {
  char board[64];          // a1 first, rank by rank; "PNBRQK" white, lower case black, blank empty
  int32_t castle[4];       // white short, white long, black short, black long
  int32_t side;            // 0 white, 1 black
  int32_t ep_square;       // 0 for none
  int32_t has_castled[2];  // white, black
  int32_t fifty;           // plies since the last capture or pawn move
};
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

// The piece type of a record's letter in either case; EMPTY for any other byte.
constexpr PieceType xb_letter_type(char c) {
  switch (c) {
    case 'P': case 'p': return PAWN;
    case 'N': case 'n': return KNIGHT;
    case 'B': case 'b': return BISHOP;
    case 'R': case 'r': return ROOK;
    case 'Q': case 'q': return QUEEN;
    case 'K': case 'k': return KING;
    default: return EMPTY;
  }
}

// Sets each castling flag by the placement alone: the king and that rook on their home
// squares (a board read from text or set up by hand carries no rights of its own).
inline void xb_castle_flags_from_placement(XbPositionRecord& r) {
  const bool white_king = r.board[4] == 'K';
  const bool black_king = r.board[60] == 'k';
  r.castle[0] = white_king && r.board[7] == 'R';
  r.castle[1] = white_king && r.board[0] == 'R';
  r.castle[2] = black_king && r.board[63] == 'r';
  r.castle[3] = black_king && r.board[56] == 'r';
}

}  // namespace kerbo
