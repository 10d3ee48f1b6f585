// The principal variation in French notation, played out on the engine's board.
#pragma once

#include "core/board.h"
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

// The same text while the variation's first move, a root move of side, is made on the
// engine's board (the search reports its results so): that move is written from the root
// position, root_board with its legal list, and the rest played out from ply 1 on, so the
// root ply's tables the search still needs stay untouched. The same static text.
const char* wb_build_pv_text_after_root_move(const Board& root_board, const MoveListEntry* root_list,
                                             int root_count, const MoveCode* pv, int side);

// The French text of the root move `move` of root_list with the board at the root (checks
// as the list's flags give them: one "+" at most). A static text each call overwrites.
const char* wb_root_move_text(const MoveListEntry* root_list, int root_count, Move move);

}  // namespace kerbo
