// Moves in French algebraic notation: R king, D queen, T rook, F bishop, C knight, o-o and
// o-o-o, promotions as =D, =T, =F, =C, "+" for check and "++" for double check.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/board.h"
#include "core/types.h"

namespace kerbo {

// What the text of a move needs, whatever the flag layout of the list it comes from.
struct WbMoveDescription {
  Square from;
  Square to;
  PieceType promotion;  // 0 none, else KNIGHT .. QUEEN
  bool capture;
  bool castle;
  int32_t checks;  // 0, 1, or 2 for a double check
};

// A root move's progress text has at least this many characters.
inline constexpr int kWbMoveTextWidth = 7;

// The move's text on board (the position before the move); list holds the position's legal
// moves, which tell a piece apart from others of its type reaching the same square. A
// static text each call overwrites.
const char* wb_format_move_french(const Board& board, const WbMoveDescription* list, int count,
                                  const WbMoveDescription& move);
// Appends at text what tells move apart from the other moves of list that take a piece of
// the same type to the same square: nothing, the from file, or the from square when one of
// them starts on the same file. Gives the new end of the text (its terminator is not written).
char* wb_append_disambiguation(const Board& board, const WbMoveDescription* list, int count,
                               const WbMoveDescription& move, char* text);
// Copies text into out (size bytes with the terminator), blanks appended up to
// kWbMoveTextWidth characters.
void wb_pad_move_text(const char* text, char* out, size_t size);

}  // namespace kerbo
