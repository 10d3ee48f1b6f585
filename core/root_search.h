// Iterative deepening over the legal root moves, with one principal variation
// or with the best N kept apart (MultiPV).
#pragma once

#include "core/types.h"

namespace kerbo {

// Per-iteration extension budget of a root move: 13 at depth 1 down to 9 at
// depth 5, then 8.
constexpr int root_extension_budget(int depth) { return depth < 6 ? 14 - depth : 8; }

void search_root(int side, MoveListEntry* start, MoveListEntry* end, const HashKey* game_keys_begin,
                 const HashKey* game_keys_end, int ply_limit);
void search_root_multipv(int side, MoveListEntry* start, MoveListEntry* end, const HashKey* game_keys_begin,
                         const HashKey* game_keys_end, int lines);

void sort_root_moves(MoveListEntry* start, MoveListEntry* end);
void move_to_front(MoveListEntry* entry, MoveListEntry* target);

}  // namespace kerbo
