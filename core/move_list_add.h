// The full-list generator's append of one move. Each program links one definition: the
// plain add (score 0, core/plain_move_list.cpp) or the older builds' scored add
// (core/forms/scored_move_list.cpp), which rates the move as it writes it. Either writes at
// GeneratorState's cursor (four entries for a pawn reaching the last rank, the pawn-to-
// seventh flag on a pawn reaching its seventh rank); the generator leaves room for them.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

void list_add(Square to, Square from, uint32_t flags);

}  // namespace kerbo
