// The steps of the root search that every form takes: ordering the root list, moving a
// move to the front, the reports with their principal variation, and the search start.
#include <algorithm>
#include <cstring>

#include "core/board.h"
#include "core/evaluation.h"
#include "core/hooks.h"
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
