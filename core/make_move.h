// Playing and taking back moves on the one global position, with every incremental part
// (key, pawn key and sets, piece lists, counts, material, piece-square sums, rights, e.p.,
// fifty-move counter) kept up to date.
#pragma once

#include <cstdint>

#include "core/build_config.h"
#include "core/search_tables.h"
#include "core/types.h"

namespace kerbo {

// From 5.60 make_move marks a move that gives check; before, the evaluation of the new
// position marks it (core/evaluation.cpp).
inline constexpr bool kMakeMoveMarksCheck = build::from(560);

// What a ply needs to take its move back and cannot cheaply recompute.
struct UndoRecord {
  uint32_t undo_castle;
  Square undo_ep;
  int32_t undo_fifty;
  int32_t undo_pst[2];
  int32_t undo_material;
  PieceType undo_captured_type;  // captures only
  Square undo_captured_square;   // differs from the target square for an e.p. capture
};

extern UndoRecord undo_records[kMaxPly];

// Plays entry's move for side and saves the undo record of ply (path_move and path_key
// included); sets MOVE_CHECK in the entry when the move gives check (kMakeMoveMarksCheck).
void make_move(int side, int ply, MoveListEntry* entry);
// Starts loading the table buckets of the positions that side's moves in [list, end) lead
// to, for a pass that probes every one of them: their loads overlap instead of queueing.
void prefetch_children(int side, const MoveListEntry* list, const MoveListEntry* end);
// Takes back the move made at ply. A captured man comes back into the last slot of its
// colour's list, so the slot order (and with it the generation order) may change.
void unmake_move(int ply);

void make_null_move(int side, int ply);
void unmake_null_move(int ply);

// Clears the rights tied to a king or rook home square.
void update_castle_rights(Square square);

}  // namespace kerbo
