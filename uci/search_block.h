// One search from "go" to "bestmove": book or search, the final lines, the
// ponder wait, and the move played into the game record.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

void run_search_block();

// A "mate" value of a "go" held within 1 to 32 moves (2N - 1 plies fit the 64 the tables hold).
int32_t clamped_mate_moves(int32_t mate_moves);
// The reference score of a mate search: (14999 - N) x 2.
Score mate_reference_score(int32_t mate_moves);
// The reply when it is a legal move of the game record's current position, else 0.
MoveCode checked_ponder_move(MoveCode ponder);

}  // namespace kerbo
