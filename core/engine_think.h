// Steps of thinking that the facade takes before the root search.
#pragma once

#include "core/types.h"

namespace kerbo {

// The root move whose ordering score stands more than 200 above every move
// before it and at least 200 above every move after it; 0 when none does.
MoveCode easy_move_candidate(const MoveListEntry* start, const MoveListEntry* end);

// The ply limit of a search: 64, or the mate distance a mate reference above
// 28000 allows, kept within 1 to 64.
int mate_search_ply_limit(Score mate_reference);

}  // namespace kerbo
