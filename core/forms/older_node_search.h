// The node search of the builds before 5.66: one routine for the full-width nodes and the
// quiescence, extensions decided in the node for the move that led to it, the principal
// variation collected on the way back (before 5.40). In place of core/search.cpp.
#pragma once

#include <cstdint>

#include "core/build_config.h"
#include "core/types.h"

namespace kerbo {

// side, ply, depth, list, prev_entry, bound, ext_budget, swing and tie_side as the node
// search of 5.66 on; check_count is the checks counted on this line (read from 5.50 on).
// Gives the node's value from side's view; 0 at once when the stop flag is set.
Score older_search(int side, int ply, int depth, MoveListEntry* list, MoveListEntry* prev_entry, int bound,
                   int ext_budget, int swing, int tie_side, int check_count);

// The depth of the null-move search of a node at ply with the depth target depth: from
// 5.13 the Nullmove option's reduction (one ply back when that leaves nothing); 5.02 to
// 5.12 three plies less, two on the last plies; before, two, and one on the last plies.
int older_null_child_depth(int ply, int depth);

// Before 5.10: whether side has a man other than a pawn or the king that stands attacked
// by a cheaper man (or by more than its own kind) and has no move to a safe square.
// The ply's attack maps are computed when they are not current.
int has_trapped_man(int side, int ply);

}  // namespace kerbo
