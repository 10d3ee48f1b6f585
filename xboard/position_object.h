// The position object of the xboard builds: the front end's one view of the engine board.
#pragma once

namespace kerbo {

// Resets the transposition table with the SIZE_HT setting.
void xb_position_reset_hash();

}  // namespace kerbo
