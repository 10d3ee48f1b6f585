// One search from "go" to "bestmove": book or search, the final lines, the
// ponder wait, and the move played into the game record.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

void run_search_block();

// The reference score of a "go mate N" search: (14999 - N) x 2. The core limits the search
// to 2N - 1 plies, kept within its ply limit (from N = 999 on the full limit, as a plain
// search). Taken in 64 bits and kept within the scores, so that no N can overflow it.
Score mate_reference_score(int32_t mate_moves);
// The reply when it is a legal move of the game record's current position, else 0.
MoveCode checked_ponder_move(MoveCode ponder);

}  // namespace kerbo
