// Coordinate squares and moves as the xboard builds read and write them ("e2e4", "e7e8Q").
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

// The first two characters as a square, the file letter in either case; -1 otherwise.
int32_t xb_parse_square(const char* text);
// From and to square, then an optional promotion letter N, B, R or Q in either case as
// fifth character; 0 when either square does not parse. Characters behind the fifth are
// not looked at.
MoveCode xb_parse_move(const char* text);
// Five characters in one static buffer: both squares, then "N", "B", "R", "Q" or a blank.
const char* xb_move_to_text(MoveCode move);

}  // namespace kerbo
