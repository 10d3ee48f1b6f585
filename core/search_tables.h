// Per-ply tables shared by the search, the generator and the ordering.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

// The ply limit of every search; the per-ply tables hold this many plies.
inline constexpr int kMaxPly = 64;
inline constexpr int kRootMovesSize = 2000;

extern int32_t quiet_history[16][64];
extern uint32_t killer1[kMaxPly];
extern uint32_t killer2[kMaxPly];
extern uint32_t best_at_ply[kMaxPly];
extern uint32_t path_move[kMaxPly];
extern HashKey path_key[kMaxPly];
extern MoveCode hash_move;
extern MoveListEntry root_moves[kRootMovesSize];

void clear_search_tables();

}  // namespace kerbo
