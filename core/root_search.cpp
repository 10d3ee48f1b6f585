#include "core/root_search.h"

#include "core/board.h"
#include "core/make_move.h"
#include "core/search.h"
#include "core/search_flags.h"
#include "core/hooks.h"
#include "core/search_tables.h"

namespace kerbo {

RootChild root_child(const MoveListEntry& entry, int d, int captured) {
  RootChild child{d, root_extension_budget(d), 0, captured};
  if (entry.move & MOVE_CHECK) {
    child.check = 1;
  } else if (entry.move & MOVE_PAWN_SEVENTH) {
    child.depth = d + 1;
    child.budget -= 1;
  }
  return child;
}

int search_root_move(int side, MoveListEntry* entry, MoveListEntry* end, const RootChild& child, int f,
                     int tie_side) {
  const int enemy = 1 - side;
  if (child.depth == 1 && !(entry->move & MOVE_CHECK))
    return -quiesce(enemy, 1, 1, end, entry, -f, tie_side);
  return -search(enemy, 1, child.depth, end, entry, -f, child.budget, -child.captured, tie_side, child.check, 1);
}

void search_root(int side, MoveListEntry* start, MoveListEntry* end, const HashKey* keys_begin,
                 const HashKey* keys_end, int ply_limit) {
  open_search(keys_begin, keys_end);
  search_flags.max_ply = ply_limit;

  int32_t root_status = 0;
  const int other = 1 - side;
  int f = root_static_value(side, root_status);
  if (f > kWinningMate) f = 0;
  search_flags.node_count = 0;
  search_flags.tb_hits = 0;
  sort_root_moves(start, end);
  if (search_flags.stop_flag) return;

  const int count = static_cast<int>(end - start);
  int best = -kInfinity;
  for (int d = 1; d <= search_flags.max_ply; ++d) {
    report_nodes(search_flags.node_count);
    if (on_iteration_start(d)) return;
    if (f < kWinningMate) best = -kInfinity;  // a mate score carries over

    for (int index = 0; index < count; ++index) {
      MoveListEntry* const entry = start + index;
      if (search_flags.stop_flag) return;
      if (entry->score <= -kWinningMate) continue;  // found mated or illegal earlier
      const int captured = captured_value(*entry);
      if (on_root_move(move_code(entry->move), index, count)) return;
      make_move(side, 0, entry);
      const RootChild child = root_child(*entry, d, captured);
      int state = 0;  // 0 no result yet, 1 failed high last, -1 failed low last
      bool to_front = false;
      for (;;) {
        const int tie_side = index == 0 ? (state == 0 ? 2 : state == 1 ? other : side) : other;
        const int v = search_root_move(side, entry, end, child, f, tie_side);
        entry->score = v;
        if (search_flags.stop_flag) return;
        if (v == f) {
          if (index == 0 || state == 1) {
            best = v;
            if (report_result(side, entry, end, v, 0)) return;
          }
          break;
        }
        if ((v > f && state == -1) || (v < f && state == 1)) {  // moved back across the bound
          if (report_result(side, entry, end, best, 0)) return;
          break;
        }
        if (v > f) {
          state = 1;
          if (index != 0) to_front = true;
          f = v + 1;
          best = v;
          if (report_result(side, entry, end, v, 1)) return;
          if (v > kWinningMate) search_flags.max_ply = kMateBase - 2 - v;
          continue;
        }
        state = -1;
        if (index != 0 || f >= kWinningMate) break;  // simply not better
        f = v - 1;
        best = v;
        if (report_result(side, entry, end, v, 2)) return;
      }
      unmake_move(0);
      f = best;
      if (to_front) move_to_front(entry, start);
    }

    if (root_status == 1) return;  // the root is a tablebase result
    if (!is_infinite()) {
      int playable = 0;
      for (MoveListEntry* e = start; e < end && playable < 2; ++e)
        if (e->score > -kWinningMate) ++playable;
      if (playable < 2 && d > 4) return;
    }
    if (search_flags.stop_flag) return;
  }
}

}  // namespace kerbo
