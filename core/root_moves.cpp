// The steps of the root search that every form takes: ordering the root list, moving a
// move to the front, the reports with their principal variation, the search start, and
// the iterations of the single-line form.
#include <algorithm>
#include <cstring>

#include "core/board.h"
#include "core/build_config.h"
#include "core/evaluation.h"
#include "core/hooks.h"
#include "core/make_move.h"
#include "core/root_search.h"
#include "core/search.h"
#include "core/search_flags.h"
#include "core/search_table.h"
#include "core/search_tables.h"

namespace kerbo {

namespace {

constexpr int32_t kRootCheckBonus = 300;

PvLine report_pv;

// The line behind a root move: read from the table (from 5.40), or the root move and the
// line the search collected at ply 1 (before).
void fill_pv(int side, MoveListEntry* entry, MoveListEntry* end) {
  if constexpr (kPvReadFromTable) {
    extract_pv_from_hash(report_pv, end, 0, 1 - side, entry->move);
  } else {
    std::memset(report_pv.moves, 0, sizeof report_pv.moves);
    report_pv.moves[0] = move_code(entry->move);
    for (int i = 0; i < kPvRowLength && pv_rows[1][i] != 0; ++i) report_pv.moves[i + 1] = pv_rows[1][i];
  }
  report_nodes(search_flags.node_count);
}

}  // namespace

namespace {

using build::before;
using build::from;

// The xboard and console builds tell their front end of a drawn root; the console builds
// ask it before every search of a root move again.
constexpr bool kRootTellsDrawnRoot = before(510);
constexpr bool kRootAsksBeforeResearch = build::kIsEarly;
// After the first iteration a root in the tablebases ends the search (5.66 on).
constexpr bool kRootTablebaseStop = from(566);

// When a single playable root move ends the search.
enum class SingleMoveStop {
  after_iteration_5,      // 5.40 on: from iteration 5, not in an infinite search
  after_iteration_5_any,  // 5.13 to 5.30: from iteration 5, infinite search or not
  every_iteration,        // 4.2x and 5.00 to 5.12: after every iteration (an empty list at once)
  none,                   // the first builds: only the front end ends the iterations
};
constexpr SingleMoveStop kSingleMoveStop = from(540)   ? SingleMoveStop::after_iteration_5
                                           : from(513) ? SingleMoveStop::after_iteration_5_any
                                           : from(420) ? SingleMoveStop::every_iteration
                                                       : SingleMoveStop::none;

int playable_moves(const MoveListEntry* start, const MoveListEntry* end) {
  int playable = 0;
  for (const MoveListEntry* e = start; e < end && playable < 2; ++e)
    if (e->score > -kWinningMate) ++playable;
  return playable;
}

bool single_move_stop(const MoveListEntry* start, const MoveListEntry* end, int d) {
  if constexpr (kSingleMoveStop == SingleMoveStop::none) {
    return false;
  } else if constexpr (kSingleMoveStop == SingleMoveStop::every_iteration) {
    return playable_moves(start, end) < 2;
  } else if constexpr (kSingleMoveStop == SingleMoveStop::after_iteration_5_any) {
    return d > 4 && playable_moves(start, end) < 2;
  } else {
    return !is_infinite() && d > 4 && playable_moves(start, end) < 2;
  }
}

}  // namespace

void search_root_iterations(int side, MoveListEntry* start, MoveListEntry* end) {
  int32_t root_status = 0;
  const int other = 1 - side;
  int f = root_static_value(side, root_status);
  if (f > kWinningMate) f = 0;
  if constexpr (kRootTellsDrawnRoot) {
    if (is_material_draw()) on_drawn_root();
  }
  search_flags.node_count = 0;
  search_flags.tb_hits = 0;
  sort_root_moves(start, end);
  if (search_flags.stop_flag) return;
  if (kSingleMoveStop == SingleMoveStop::every_iteration && start == end) return;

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
      const MoveCode code = move_code(entry->move);
      if (on_root_move(code, index, count)) return;
      make_move(side, 0, entry);
      const RootChild child = root_child(*entry, d, captured);
      int state = 0;  // 0 no result yet, 1 failed high last, -1 failed low last
      bool to_front = false;
      for (;;) {
        if constexpr (kRootAsksBeforeResearch) {
          if (state != 0 && on_root_research(code, index, count, state)) return;
        }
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

    if (kRootTablebaseStop && root_status == EVAL_TABLEBASE) return;
    if (single_move_stop(start, end, d)) return;
    if (search_flags.stop_flag) return;
  }
}

void sort_root_moves(MoveListEntry* start, MoveListEntry* end) {
  for (MoveListEntry* e = start; e < end; ++e)
    if (e->move & MOVE_CHECK) e->score += kRootCheckBonus;
  if (end - start < 2) return;
  for (MoveListEntry* i = start; i < end - 1; ++i)
    for (MoveListEntry* j = i + 1; j < end; ++j)
      if (j->score > i->score) std::swap(*i, *j);
}

void move_to_front(MoveListEntry* entry, MoveListEntry* target) {
  const MoveListEntry moved = *entry;
  for (MoveListEntry* e = entry; e > target; --e) *e = e[-1];
  *target = moved;
}

int captured_value(const MoveListEntry& entry) {
  return (entry.move & MOVE_CAPTURE) ? piece_value[pos.board[move_to(entry.move)].type] : 0;
}

void open_search(const HashKey* keys_begin, const HashKey* keys_end) {
  search_table_new_search();
  if constexpr (kRootResetsMoveHistory) history_reset();
  game_keys_begin = keys_begin;
  game_keys_end = keys_end;
  search_flags.poll_flag = 0;
  search_flags.poll_count = 0;
}

int report_result(int side, MoveListEntry* entry, MoveListEntry* end, int value, int bound_kind) {
  fill_pv(side, entry, end);
  return on_root_result(value, bound_kind, report_pv);
}

int report_multipv(int side, MoveListEntry* entry, MoveListEntry* end, int value, int bound_kind) {
  fill_pv(side, entry, end);
  return on_multipv_result(value, bound_kind, report_pv);
}

int root_static_value(int side, int32_t& status) {
  MoveListEntry root_prev{0, 0};  // the cleared move before the root
  status = 0;
  const int other = 1 - side;
  return evaluate(side, pos.lists.pst_sum[side] - pos.lists.pst_sum[other], 1, 0, root_prev, status);
}

}  // namespace kerbo
