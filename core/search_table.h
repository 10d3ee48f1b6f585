// The search's view of its transposition table. Every program holds one table form
// (two-slot buckets, single slots, or the xboard builds' block); SearchTableForm below
// names it and the members that serve the search, which calls nothing else of the table.
#pragma once

#include <cstdint>

#include "core/build_config.h"
#include "core/types.h"

#if KERBO_TWO_SLOT_TABLE
#include "core/transposition_table.h"
#elif KERBO_SINGLE_SLOT_TABLE
#include "core/forms/single_slot_table.h"
#elif KERBO_XB_TABLE
#include "core/forms/xb_transposition_table.h"
#endif

namespace kerbo {

// The build's table and its members for the store, the probe, the best move and the slot
// of a key (prefetched). new_search is what a search start does to it: only the two-slot
// table opens a new age then; the single-slot table's age moves when the facade asks (a
// mate reference score, Clear Hash), and the xboard and console builds' front ends reset
// their block through the facade (Engine::engine_xb_hash_reset).
struct SearchTableForm {
#if KERBO_TWO_SLOT_TABLE
  using Table = TranspositionTable;
  static constexpr Table& table = hash_table;
  static constexpr auto store = &Table::hash_store;
  static constexpr auto probe = &Table::hash_probe;
  static constexpr auto best_move = &Table::hash_best_move;
  static constexpr auto slot_of = &Table::hash_bucket;
  static void new_search() { table.hash_new_age(); }
#elif KERBO_SINGLE_SLOT_TABLE
  using Table = SingleSlotTable;
  static constexpr Table& table = single_slot_table;
  static constexpr auto store = &Table::hash_store_512;
  static constexpr auto probe = &Table::hash_probe_512;
  static constexpr auto best_move = &Table::hash_best_move_512;
  static constexpr auto slot_of = &Table::hash_slot;
  static void new_search() {}
#elif KERBO_XB_TABLE
  using Table = XbTranspositionTable;
  static constexpr Table& table = xb_hash_table;
  static constexpr auto store = &Table::hash_store_512;
  static constexpr auto probe = &Table::xb_hash_probe;
  static constexpr auto best_move = &Table::xb_hash_best_move;
  static constexpr auto slot_of = &Table::xb_hash_entry;
  static void new_search() {}
#endif
};

// bound is the score the node was tested against, depth its absolute depth target.
inline void search_table_store(uint32_t key_lo, uint32_t key_hi, int32_t bound, int32_t ply, int32_t depth,
                               int32_t value, MoveCode move) {
  (SearchTableForm::table.*SearchTableForm::store)(key_lo, key_hi, bound, ply, depth, value, move);
}

// 1 when the entry decides the node (value written); which hits write the move is the
// table form's rule.
inline int search_table_probe(uint32_t key_lo, uint32_t key_hi, int32_t bound, int32_t ply, int32_t depth,
                              int32_t* value, MoveCode* move) {
  return (SearchTableForm::table.*SearchTableForm::probe)(key_lo, key_hi, bound, ply, depth, value, move);
}

// The stored move of the key whatever its draft, 0 when the table does not hold the key.
inline MoveCode search_table_best_move(uint32_t key_lo, uint32_t key_hi) {
  return (SearchTableForm::table.*SearchTableForm::best_move)(key_lo, key_hi);
}

// Starts loading the slots of a key that will be probed soon: the table is far larger
// than the caches, so the probe would otherwise wait on memory.
inline void search_table_prefetch(uint32_t key_lo) {
  if (const auto* slot = (SearchTableForm::table.*SearchTableForm::slot_of)(key_lo)) __builtin_prefetch(slot);
}

// What the root search does to the table at the start of every search.
inline void search_table_new_search() { SearchTableForm::new_search(); }

}  // namespace kerbo
