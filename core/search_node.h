// The small steps every form of the node search takes: table access with the current
// key, the tie rule, the killer update, and the poll of the front end.
#pragma once

#include <cstdint>

#include "core/board.h"
#include "core/build_config.h"
#include "core/search_flags.h"
#include "core/search_table.h"
#include "core/search_tables.h"
#include "core/types.h"

namespace kerbo {

// Capture or promotion: not a quiet move.
inline constexpr uint32_t kQuietFlags = MOVE_CAPTURE | 0x7000;
// Before 5.75 the killers take any cutoff move that does not land where the previous
// move landed; from 5.75 quiet cutoff moves only.
inline constexpr bool kKillersOffPreviousTarget = build::before(575);
// Before 5.40 the search counts nodes and polls the front end every 4002 of them; from
// 5.40 a ticker thread raises the poll flag.
inline constexpr uint32_t kPollCountLimit = 4000;

inline uint32_t key_lo() { return static_cast<uint32_t>(pos.hash_key); }
inline uint32_t key_hi() { return static_cast<uint32_t>(pos.hash_key >> 32); }

inline void store(int bound, int ply, int depth, int value, MoveCode move) {
  search_table_store(key_lo(), key_hi(), bound, ply, depth, value, move);
}

inline bool is_quiet(Move move) { return (move & kQuietFlags) == 0; }
inline bool in_check(const MoveListEntry* prev_entry) { return (prev_entry->move & MOVE_CHECK) != 0; }

// Whether a value found against `bound` cuts: above it, or equal to it where the side
// to move is the tie colour.
inline bool cuts(int value, int bound, int tie_side, int side) {
  return value > bound || (value == bound && tie_side == side);
}

// A node's result stored against its bound: a best value equal to the bound of a node
// whose side is not the tie colour is stored against bound + 1 (an upper bound).
inline void store_result(int bound, int ply, int depth, int best, MoveCode move, int tie_side, int side) {
  if (best == bound && tie_side != 2 && tie_side != side) ++bound;
  store(bound, ply, depth, best, move);
}

inline void update_killers(int ply, MoveCode code) {
  if (killer1[ply] == code) return;
  killer2[ply] = killer1[ply];
  killer1[ply] = code;
}

// The killer update after a cutoff by `move` in a node reached by `prev_entry`.
inline void record_killer(int ply, Move move, const MoveListEntry* prev_entry) {
  if constexpr (kKillersOffPreviousTarget) {
    if (move_to(move) != move_to(prev_entry->move)) update_killers(ply, move_code(move));
  } else {
    if (is_quiet(move)) update_killers(ply, move_code(move));
  }
}

// The ticker's poll with the CPU throttle (from 5.40), or the count of nodes between two
// polls (before). Gives 1 when the search must stop (the stop flag is then set).
int poll_step();

}  // namespace kerbo
