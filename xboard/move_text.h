// Texts of the xboard builds: squares, short algebraic moves and lines on the root
// record's letter board, times, the bound mark and the three forms of a thinking line.
// Routines that give a const char* return a static text that their next call overwrites.
#pragma once

#include <cstdint>
#include <string>

#include "core/types.h"

namespace kerbo {

// The root record's board: 64 piece letters a1 first, upper case White, lower case
// Black, a blank for an empty square.
using XbLetterBoard = char[64];

// A line's text stops after the move that takes it past this many characters.
inline constexpr int kXbPvTextLimit = 80;
// Width of the line in the console's thinking line.
inline constexpr int kXbConsolePvWidth = 40;

// "e4": file letter and rank digit.
const char* xb_square_text(Square square);
// The move in short algebraic notation on board, without check marks ("Nf3", "exd8N",
// "o-o"); a piece another of its kind might stand for gets its full from square.
const char* xb_move_to_san(const XbLetterBoard& board, MoveCode move);
// The line (codes up to a 0) in short algebraic notation, each move followed by a blank,
// played on a copy of board; with width above 0 cut or padded with blanks to width.
const char* xb_pv_to_text(const XbLetterBoard& board, const MoveCode* pv, int width);
// "%4d.%02ds": whole seconds and hundredths.
const char* xb_format_time(uint32_t milliseconds);
// '-' for a fail low (-1), '+' for a fail high (1), ')' otherwise.
char xb_bound_char(int32_t bound);

// The thinking line of the test modes, ending in a carriage return so the next one
// overwrites it; pv_text is the line at kXbConsolePvWidth.
std::string xb_console_thinking_line(int32_t depth, int32_t bound, Score score, uint32_t nodes,
                                     uint32_t elapsed_ms, const char* pv_text);
// The thinking line sent to the interface; pv_text is the line without width.
std::string xb_interface_thinking_line(int32_t depth, Score score, uint32_t elapsed_ms, uint32_t nodes,
                                       const char* pv_text);
// The thinking line written to the log.
std::string xb_log_thinking_line(int32_t depth, int32_t bound, Score score, uint32_t elapsed_ms,
                                 uint32_t nodes, const char* pv_text);

}  // namespace kerbo
