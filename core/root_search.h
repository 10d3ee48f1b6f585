// Iterative deepening over the legal root moves, with one principal variation
// or with the best N kept apart (MultiPV). The single form of 5.66 on is
// core/root_search.cpp, that of the older builds core/forms/older_root_search.cpp; both
// share the MultiPV form (core/root_search_multipv.cpp) and the root-list steps
// (core/root_moves.cpp).
#pragma once

#include "core/build_config.h"
#include "core/types.h"

namespace kerbo {

// Per-iteration extension budget of a root move: 13 at depth 1 down to 9 at
// depth 5, then 8.
constexpr int root_extension_budget(int depth) { return depth < 6 ? 14 - depth : 8; }

// From 5.66 the root resets the move history at every search start; before, it is
// cleared with the other search tables.
inline constexpr bool kRootResetsMoveHistory = build::from(566);

void search_root(int side, MoveListEntry* start, MoveListEntry* end, const HashKey* game_keys_begin,
                 const HashKey* game_keys_end, int ply_limit);
void search_root_multipv(int side, MoveListEntry* start, MoveListEntry* end, const HashKey* game_keys_begin,
                         const HashKey* game_keys_end, int lines);

void sort_root_moves(MoveListEntry* start, MoveListEntry* end);
void move_to_front(MoveListEntry* entry, MoveListEntry* target);

// A root move's child search settings.
struct RootChild {
  int depth;
  int budget;
  int check;     // handed on as the child's check count
  int captured;  // value of the man taken, handed on negated as the child's swing
};

// Each form of the root search defines these two: the child settings of a root move at
// iteration d, and the value of one root move (made) against the running bound f, from
// the root side's view.
RootChild root_child(const MoveListEntry& entry, int d, int captured);
int search_root_move(int side, MoveListEntry* entry, MoveListEntry* end, const RootChild& child, int f,
                     int tie_side);

// Steps both forms share.
// The value of the man a root move takes (0 for none or e.p.), read before it is made.
int captured_value(const MoveListEntry& entry);
// The table opens a new age (as its form does it) and the repetition keys are set.
void open_search(const HashKey* keys_begin, const HashKey* keys_end);
// The reports of a root move (made): its line, the node count, then the hook.
int report_result(int side, MoveListEntry* entry, MoveListEntry* end, int value, int bound_kind);
int report_multipv(int side, MoveListEntry* entry, MoveListEntry* end, int value, int bound_kind);
// The root's static value, the first bound of the single form; status as evaluate gives it.
int root_static_value(int side, int32_t& status);
// The iterations of the single-line form over the root list, after the search start and
// the ply limit are set; returns when the search ends, for whatever reason.
void search_root_iterations(int side, MoveListEntry* start, MoveListEntry* end);

}  // namespace kerbo
