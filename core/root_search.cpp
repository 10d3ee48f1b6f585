#include "core/root_search.h"

#include <algorithm>

#include "core/board.h"
#include "core/evaluation.h"
#include "core/make_move.h"
#include "core/search.h"
#include "core/search_flags.h"
#include "core/hooks.h"
#include "core/search_tables.h"
#include "core/search_table.h"

namespace kerbo {

namespace {

constexpr int32_t kRootCheckBonus = 300;

// A root move's child search settings.
struct RootChild {
  int depth;
  int budget;
  int check;     // handed on as the child's check count
  int captured;  // value of the man taken, handed on negated as the child's swing
};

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

int captured_value(const MoveListEntry& entry) {
  return (entry.move & MOVE_CAPTURE) ? piece_value[pos.board[move_to(entry.move)].type] : 0;
}

// The value of one root move against the running bound f, from the root side's view.
int search_root_move(int side, MoveListEntry* entry, MoveListEntry* end, const RootChild& child, int f,
                     int tie_side) {
  const int enemy = 1 - side;
  if (child.depth == 1 && !(entry->move & MOVE_CHECK))
    return -quiesce(enemy, 1, 1, end, entry, -f, tie_side);
  return -search(enemy, 1, child.depth, end, entry, -f, child.budget, -child.captured, tie_side, child.check, 1);
}

// The table opens a new age for every search.
void open_search(const HashKey* keys_begin, const HashKey* keys_end) {
  search_table_new_search();
  history_reset();
  game_keys_begin = keys_begin;
  game_keys_end = keys_end;
}

PvLine report_pv;

void fill_pv(int side, MoveListEntry* entry, MoveListEntry* end) {
  extract_pv_from_hash(report_pv, end, 0, 1 - side, entry->move);
  report_nodes(search_flags.node_count);
}

int report_result(int side, MoveListEntry* entry, MoveListEntry* end, int value, int bound_kind) {
  fill_pv(side, entry, end);
  return on_root_result(value, bound_kind, report_pv);
}

int report_multipv(int side, MoveListEntry* entry, MoveListEntry* end, int value, int bound_kind) {
  fill_pv(side, entry, end);
  return on_multipv_result(value, bound_kind, report_pv);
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

void search_root(int side, MoveListEntry* start, MoveListEntry* end, const HashKey* keys_begin,
                 const HashKey* keys_end, int ply_limit) {
  open_search(keys_begin, keys_end);
  search_flags.max_ply = ply_limit;

  search_flags.poll_flag = 0;
  MoveListEntry root_prev{0, 0};  // the cleared move before the root
  int32_t root_status = 0;
  const int other = 1 - side;
  int f = evaluate(side, pos.lists.pst_sum[side] - pos.lists.pst_sum[other], 1, 0, root_prev, root_status);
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

void search_root_multipv(int side, MoveListEntry* start, MoveListEntry* end, const HashKey* keys_begin,
                         const HashKey* keys_end, int lines) {
  const int count = static_cast<int>(end - start);
  const int n = std::min(lines, count);
  open_search(keys_begin, keys_end);
  search_flags.poll_flag = 0;
  search_flags.max_ply = kMaxPly;
  sort_root_moves(start, end);
  // The list carries ordering scores, which lie above 2^30 for captures and
  // would read as found mates; the first iteration starts every move from the
  // root's static value instead, keeping the ordering.
  MoveListEntry root_prev{0, 0};
  int32_t root_status = 0;
  const int other = 1 - side;
  int start_value = evaluate(side, pos.lists.pst_sum[side] - pos.lists.pst_sum[other], 1, 0, root_prev, root_status);
  if (start_value > kWinningMate || start_value < -kWinningMate) start_value = 0;
  for (MoveListEntry* e = start; e < end; ++e) e->score = start_value;
  search_flags.node_count = 0;
  search_flags.tb_hits = 0;
  if (search_flags.stop_flag) return;

  for (int d = 1; d <= kMaxPly; ++d) {
    report_nodes(search_flags.node_count);
    if (on_iteration_start(d)) return;

    for (int i = 0; i < count; ++i) {
      MoveListEntry* const entry = start + i;
      if (search_flags.stop_flag) return;
      const int captured = captured_value(*entry);
      if (on_root_move(move_code(entry->move), i, count)) return;
      make_move(side, 0, entry);
      const RootChild child = root_child(*entry, d, captured);
      int state = 0;
      int f = 0;
      for (;;) {
        if (state == 0) {
          if (i >= n)
            f = start[n - 1].score;
          else
            f = i == 0 ? entry->score : std::min(entry->score, entry[-1].score);
          if (f > kWinningMate) {
            search_flags.max_ply = kMateBase - 2 - f;
            if (d > kMateBase - 2 - f) {  // this mate needs no deeper look
              if (i >= n) return;
              if (report_multipv(side, entry, end, kNoScore, 0)) return;
              break;
            }
          } else {
            search_flags.max_ply = kMaxPly;
          }
        } else if (state == 1) {
          f = entry->score + 1;
          search_flags.max_ply = entry->score > kWinningMate ? kMateBase - 2 - entry->score : kMaxPly;
        } else {
          if (f > kWinningMate) {
            if (i < n && report_multipv(side, entry, end, kNoScore, 0)) return;
            break;
          }
          f = entry->score - 1;
        }
        const int tie_side = i < n ? (state == 0 ? 2 : state == 1 ? other : side) : other;
        const int v = search_root_move(side, entry, end, child, f, tie_side);
        if (search_flags.stop_flag) return;
        if (v == f) {
          entry->score = v;
          if ((i < n || state != 0) && report_multipv(side, entry, end, v, 0)) return;
          break;
        }
        if ((v > f && state == -1) || (v < f && state == 1)) {
          int shown = kNoScore;
          if (f < kWinningMate) {
            entry->score = v;
            shown = v;
          }
          if (report_multipv(side, entry, end, shown, 0)) return;
          break;
        }
        if (v > f) {
          entry->score = v;
          state = 1;
          if (report_multipv(side, entry, end, v, 1)) return;
          continue;
        }
        state = -1;
        if (i >= n) {
          if (f < kWinningMate) entry->score = v;
          break;
        }
        if (f < kWinningMate) {
          entry->score = v;
          if (report_multipv(side, entry, end, v, 2)) return;
        } else if (report_multipv(side, entry, end, kNoScore, 0)) {
          return;
        }
      }
      unmake_move(0);

      if (i != 0) {  // keep the top of the list sorted
        int place = i;
        if (i >= n) {
          if (entry->score > start[n - 1].score) move_to_front(entry, start + n - 1);
          place = n - 1;
        }
        for (; place > 0 && start[place].score > start[place - 1].score; --place)
          std::swap(start[place], start[place - 1]);
      }
    }
    if (search_flags.stop_flag) return;
  }
}

}  // namespace kerbo
