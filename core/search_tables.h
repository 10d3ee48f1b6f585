// Per-ply tables shared by the search, the generator and the ordering.
#pragma once

#include <cstdint>

#include "core/build_config.h"
#include "core/types.h"

namespace kerbo {

// The ply limit of every search; the per-ply tables hold this many plies.
inline constexpr int kMaxPly = 64;
// The ply limit of a search that is not a mate search: 32 in the first builds (their null
// move needs it), the whole of the tables in every later build. Any other limit makes the
// evaluation score for a mate search.
inline constexpr int kNormalMaxPly = build::kIsEarly ? 32 : kMaxPly;
inline constexpr int kRootMovesSize = 2000;

extern int32_t quiet_history[16][64];
extern uint32_t killer1[kMaxPly];
extern uint32_t killer2[kMaxPly];
extern uint32_t best_at_ply[kMaxPly];
extern uint32_t path_move[kMaxPly];
extern HashKey path_key[kMaxPly];
extern MoveCode hash_move;
extern MoveListEntry root_moves[kRootMovesSize];

// Before 5.40 the search collects the principal variation itself: a node at ply 7 or less
// writes its best move and the row of the child that gave it into its own row, so the
// row of ply 1 holds at most 7 moves (0 after the last); from 5.40 the line is read from
// the table.
inline constexpr bool kPvReadFromTable = build::from(540);
inline constexpr int kPvCollectPly = 7;
inline constexpr int kPvRowLength = kPvCollectPly + 1;
extern MoveCode pv_rows[kPvCollectPly + 2][kPvRowLength];

void clear_search_tables();
// The history and the four per-ply tables only: the older builds' recompute keeps the root
// list, which the position object builds before its last recompute of a search start.
void clear_history_and_ply_tables();

}  // namespace kerbo
