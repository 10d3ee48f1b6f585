/*
 * Holds the storage of the search's shared tables and zeroes it. The full clear runs the partial
 * one first, then wipes the position keys, the hash move, the root list and the variation rows.
 */
#include "core/search_tables.h"

#include <cstring>

#include "core/forms/older_ordering.h"

namespace kerbo {

int32_t quiet_history[16][64];
uint32_t killer1[kMaxPly];
uint32_t killer2[kMaxPly];
uint32_t best_at_ply[kMaxPly];
uint32_t path_move[kMaxPly];
HashKey path_key[kMaxPly];
MoveCode hash_move;
// list_has_room measures free space against the end of this array, so lists passed to it must lie
// inside.
MoveListEntry root_moves[kRootMovesSize];
MoveCode pv_rows[kPvCollectPly + 2][kPvRowLength];

void clear_history_and_ply_tables() {
  std::memset(quiet_history, 0, sizeof quiet_history);
  std::memset(killer1, 0, sizeof killer1);
  std::memset(killer2, 0, sizeof killer2);
  std::memset(best_at_ply, 0, sizeof best_at_ply);
  std::memset(path_move, 0, sizeof path_move);
  // The older builds' history by side, origin and target is cleared with these.
  if constexpr (build::before(575)) history_clear();
}

void clear_search_tables() {
  clear_history_and_ply_tables();
  std::memset(path_key, 0, sizeof path_key);
  hash_move = 0;
  std::memset(root_moves, 0, sizeof root_moves);
  std::memset(pv_rows, 0, sizeof pv_rows);
}

}  // namespace kerbo
