// The single-line root search of the builds before 5.66. The xboard and console builds
// also ask their book first, tell their front end of a drawn root, and call it after the
// last iteration until it lets the search end; the console builds ask it before every
// search of a root move again, and their iterations end only by the front end's limits.
// Linked in place of core/root_search.cpp.
#include "core/board.h"
#include "core/build_config.h"
#include "core/evaluation.h"
#include "core/hooks.h"
#include "core/make_move.h"
#include "core/root_search.h"
#include "core/search_flags.h"
#include "core/search_tables.h"
#include "variants/older_node_search.h"

namespace kerbo {

namespace {

using build::kBuild;

// The front-end steps of the xboard and console builds.
constexpr bool kRootAsksBook = kBuild < 510;
constexpr bool kRootTellsDrawnRoot = kBuild < 510;
constexpr bool kRootWaitsForSearchDone = kBuild < 510;
constexpr bool kRootAsksBeforeResearch = build::kIsEarly;

// When a single playable root move ends the search.
enum class SingleMoveStop {
  after_iteration_5,       // 5.40 on: from iteration 5, not in an infinite search
  after_iteration_5_any,   // 5.13 to 5.30: from iteration 5, infinite search or not
  every_iteration,         // 4.2x and 5.00 to 5.12: after every iteration (an empty list at once)
  none,                    // the first builds: only the front end ends the iterations
};
constexpr SingleMoveStop kSingleMoveStop = kBuild >= 540   ? SingleMoveStop::after_iteration_5
                                           : kBuild >= 513 ? SingleMoveStop::after_iteration_5_any
                                           : kBuild >= 420 ? SingleMoveStop::every_iteration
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

// The iterations over the root list; returns when the search ends, for whatever reason.
void iterate(int side, MoveListEntry* start, MoveListEntry* end) {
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

    if (single_move_stop(start, end, d)) return;
    if (search_flags.stop_flag) return;
  }
}

}  // namespace

// The root move's check flag and pawn-to-seventh extension go to the child, which extends
// the move itself.
RootChild root_child(const MoveListEntry& entry, int d, int captured) {
  (void)entry;
  return RootChild{d, root_extension_budget(d), 0, captured};
}

int search_root_move(int side, MoveListEntry* entry, MoveListEntry* end, const RootChild& child, int f,
                     int tie_side) {
  return -older_search(1 - side, 1, child.depth, end, entry, -f, child.budget, -child.captured, tie_side, child.check);
}

void search_root(int side, MoveListEntry* start, MoveListEntry* end, const HashKey* keys_begin,
                 const HashKey* keys_end, int ply_limit) {
  const MoveListEntry* booked = nullptr;
  if constexpr (kRootAsksBook) booked = root_book_move(start, end, side);
  if (booked == nullptr) {
    open_search(keys_begin, keys_end);
    search_flags.max_ply = ply_limit;
    iterate(side, start, end);
  }
  if constexpr (kRootWaitsForSearchDone) {
    while (on_search_done() == 0) {
    }
  }
}

}  // namespace kerbo
