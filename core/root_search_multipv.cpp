// The MultiPV root search: the best N root moves kept apart, each with its own value.
// Shared by every form of the root search that has it (5.13 on).
#include <algorithm>

#include "core/hooks.h"
#include "core/make_move.h"
#include "core/root_search.h"
#include "core/search_flags.h"
#include "core/search_tables.h"

namespace kerbo {

// Each move's value is found by shifting a null-window bound f: state 0 is the first try, 1 climbs
// after a value above f, -1 descends after one below, until a value meets f or falls on its other
// side. `lines` must be at least 1, since start[n - 1] is read.
void search_root_multipv(int side, MoveListEntry* start, MoveListEntry* end, const HashKey* keys_begin,
                         const HashKey* keys_end, int lines) {
  const int count = static_cast<int>(end - start);
  const int n = std::min(lines, count);
  open_search(keys_begin, keys_end);
  search_flags.max_ply = kNormalMaxPly;
  sort_root_moves(start, end);
  // The list carries ordering scores, which lie above 2^30 for captures and
  // would read as found mates; the first iteration starts every move from the
  // root's static value instead, keeping the ordering.
  int32_t root_status = 0;
  const int other = 1 - side;
  int start_value = root_static_value(side, root_status);
  // A mate score kept here would make the first iteration shorten max_ply as if a mate had been
  // found.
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
          // A move past the first n only has to beat the weakest kept line; by then the first n
          // entries are sorted, so that line is start[n - 1].
          if (i >= n)
            f = start[n - 1].score;
          else
            f = i == 0 ? entry->score : std::min(entry->score, entry[-1].score);
          if (f > kWinningMate) {
            // Being mated at ply m scores m - kMateBase, so only shorter mates are looked for:
            // with f = kMateBase - 5, max_ply becomes 3, and from d = 4 on the move is not
            // searched.
            search_flags.max_ply = kMateBase - 2 - f;
            if (d > kMateBase - 2 - f) {  // this mate needs no deeper look
              if (i >= n) return;
              if (report_multipv(side, entry, end, kNoScore, 0)) return;
              break;
            }
          } else {
            search_flags.max_ply = kNormalMaxPly;
          }
        } else if (state == 1) {
          // If f = 20 gave 35, the next bound is 36; a value of 34 then falls below it and is
          // taken as final.
          f = entry->score + 1;
          search_flags.max_ply = entry->score > kWinningMate ? kMateBase - 2 - entry->score : kNormalMaxPly;
        } else {
          // The search that fell below this bound was limited to shorter mates, so it disproves
          // nothing and the old mate score stands.
          if (f > kWinningMate) {
            if (i < n && report_multipv(side, entry, end, kNoScore, 0)) return;
            break;
          }
          f = entry->score - 1;
        }
        // The value 2 matches neither side, so a tie cuts nowhere on a kept line's first try. Past
        // the first n the opponent's ties cut, so merely equalling the weakest line does not win a
        // place.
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
          // With n = 3 and kept scores 50, 30, 10, a later move worth 40 goes to index 2, and one
          // swap below then puts it between 50 and 30.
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
