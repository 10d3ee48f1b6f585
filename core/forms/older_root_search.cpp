// The single-line root search of the builds before 5.66, over the older node search. The
// xboard and console builds also ask their book first and call their front end after the
// last iteration until it lets the search end. In place of core/root_search.cpp.
#include "core/build_config.h"
#if KERBO_OLDER_SEARCH

#include "core/hooks.h"
#include "core/root_search.h"
#include "core/search_flags.h"
#include "core/forms/older_node_search.h"

namespace kerbo {

namespace {

// The front-end steps of the xboard and console builds.
constexpr bool kRootAsksBook = build::before(510);
constexpr bool kRootWaitsForSearchDone = build::before(510);

}  // namespace

// The root move's check flag and pawn-to-seventh extension go to the child, which extends
// the move itself.
RootChild root_child(const MoveListEntry& entry, int d, int captured) {
  (void)entry;
  return RootChild{d, root_extension_budget(d), 0, captured};
}

int search_root_move(int side, MoveListEntry* entry, MoveListEntry* end, const RootChild& child, int f,
                     int tie_side) {
  return -older_search(1 - side, 1, child.depth, end, entry, -f, child.budget, -child.captured, tie_side,
                       child.check);
}

void search_root(int side, MoveListEntry* start, MoveListEntry* end, const HashKey* keys_begin,
                 const HashKey* keys_end, int ply_limit) {
  const MoveListEntry* booked = nullptr;
  if constexpr (kRootAsksBook) booked = root_book_move(start, end, side);
  if (booked == nullptr) {
    open_search(keys_begin, keys_end);
    search_flags.max_ply = ply_limit;
    search_root_iterations(side, start, end);
  }
  if constexpr (kRootWaitsForSearchDone) {
    while (on_search_done() == 0) {
    }
  }
}

}  // namespace kerbo

#endif  // KERBO_OLDER_SEARCH
