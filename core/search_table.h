// The search's view of its transposition table. Every program holds one table form
// (two-slot buckets, single slots, or the xboard builds' block) and links exactly one
// definition of these; the search calls nothing else of the table.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

// bound is the score the node was tested against, depth its absolute depth target.
void search_table_store(uint32_t key_lo, uint32_t key_hi, int32_t bound, int32_t ply, int32_t depth,
                        int32_t value, MoveCode move);
// 1 when the entry decides the node (value written); which hits write the move is the
// table form's rule.
int search_table_probe(uint32_t key_lo, uint32_t key_hi, int32_t bound, int32_t ply, int32_t depth,
                       int32_t* value, MoveCode* move);
// The stored move of the key whatever its draft, 0 when the table does not hold the key.
MoveCode search_table_best_move(uint32_t key_lo, uint32_t key_hi);
// Starts loading the slots of a key that will be probed soon.
void search_table_prefetch(uint32_t key_lo);
// What the root search does to the table at the start of every search.
void search_table_new_search();

}  // namespace kerbo
