// Ordering scores of generated move lists.
#pragma once

#include "core/types.h"

namespace kerbo {

// Writes the ordering score of one entry of a full list, reading the generator's record.
// Leaves 0 on a quiet move that is neither the hash move, a killer, the ply's best move nor a
// promotion, and a non-zero score on every other move; the generator then ranks the zeros by
// history.
void score_move(MoveListEntry* entry);

}  // namespace kerbo
