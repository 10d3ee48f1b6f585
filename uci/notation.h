// Coordinate move text and FEN, the two notations spoken with the interface.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "io/fen_reader.h"
#include "uci/position_record.h"

namespace kerbo {

inline constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// "e2e4", "e7e8q" (promotion letter in either case); 0 when a square is malformed.
MoveCode parse_move(const char* text);
// Sets (never clears) every right whose king and rook stand on their home squares.
void infer_castle_rights(PositionRecord& record);
// The one static record holding the position, or null when the text is not a FEN
// (read_fen with kUciFen). Reads placement, side, castling and en-passant fields; the rest
// is ignored.
PositionRecord* parse_fen(const char* text);
// 'N', 'B', 'R' or 'Q' for promotion types 2 to 5, else 0.
char promotion_letter(MoveCode move);
// The one static text of the move ("e7e8q", promotions in lower case); code 0, no move,
// gives the protocol's null move "0000".
const char* move_to_text(MoveCode move);

}  // namespace kerbo
