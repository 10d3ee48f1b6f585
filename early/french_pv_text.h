// The principal variation in French notation, played out on the engine's board.
#pragma once

#include "core/types.h"

namespace kerbo {

// No further move is added once the text holds this many characters, so the text may
// end up to one move beyond it.
inline constexpr int kWbPvTextLimit = 40;

// The variation (codes up to a 0, at most the 32 moves of a PvLine) from the loaded
// position with side to move, each move in French notation, separated by blanks; it ends
// at the first move that is not legal where it stands. The board and its piece lists are
// as before afterwards. Uses the core's per-ply tables from ply 0 on (as the search's
// lines do), so it is called where the search does not need them. A static text each
// call overwrites.
const char* wb_build_pv_text(const MoveCode* pv, int side);

}  // namespace kerbo
