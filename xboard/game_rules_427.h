// The game rules in which the 4.2x builds differ from the 5.0x ones: the result writer of
// the file-match mode, the resign test and the recorded-move test of fritz mode.
#pragma once

#include "core/types.h"

namespace kerbo {

// Appends "1-0" (Black mated), "0-1" (White mated) or, for a count of 0, "1/2-1/2" to the
// file, without a newline; behind one when `own_line` (the file ends inside its last line),
// in the same append. A draw by rule is written with count 0. True when it was written;
// otherwise the file is left as it was.
bool xb_write_game_result(Colour side_to_move, int legal_move_count, const char* file_name, bool own_line = false);
int xb_should_resign_427();
// As the 5.0x test, but a move off the continuation clears the recorded move at the current
// ply and the one behind it, and the transposition table is kept.
int xb_game_accept_recorded_move_427(MoveCode move);

}  // namespace kerbo
