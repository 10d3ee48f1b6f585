/*
 * Runs the single-line root search and supplies the child step of a root loop: root_child picks
 * depth and budget for a move already made, and search_root_move searches the reply and negates
 * its value.
 */
#include "core/build_config.h"
#if !KERBO_OLDER_SEARCH

#include "core/root_search.h"

#include "core/search.h"
#include "core/search_flags.h"

namespace kerbo {

RootChild root_child(const MoveListEntry& entry, int d, int captured) {
  RootChild child{d, root_extension_budget(d), 0, captured};
  if (entry.move & MOVE_CHECK) {
    // A checking move keeps depth d; a pawn move to the seventh at d = 3 gets depth 4 and budget
    // 11 - 1 = 10.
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
  // Checks go to search even at depth 1, because quiesce could stand pat instead of answering
  // them.
  if (child.depth == 1 && !(entry->move & MOVE_CHECK)) return -quiesce(enemy, 1, 1, end, entry, -f, tie_side);
  return -search(enemy, 1, child.depth, end, entry, -f, child.budget, -child.captured, tie_side, child.check,
                 1);
}

void search_root(int side, MoveListEntry* start, MoveListEntry* end, const HashKey* keys_begin,
                 const HashKey* keys_end, int ply_limit) {
  open_search(keys_begin, keys_end);
  search_flags.max_ply = ply_limit;
  search_root_iterations(side, start, end);
}

}  // namespace kerbo

#endif  // !KERBO_OLDER_SEARCH
