// The pre-evaluation: fills the search's piece-square table for the root position, so
// that every node starts from the incrementally kept sums of material and placement.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

// Fills pst for the current position; needs the piece lists, the pawn sets and the
// attack maps of ply 0.
void preevaluate();

// 0: no pawn on s, or a pawn in front of it on its file; 1: a square in front is
// attacked by an enemy pawn; 2: a free path.
int32_t pawn_passage_status(Square s);
int32_t manhattan_distance(Square a, Square b);
// Weighted distance of a king on k to the squares two steps ahead of every pawn.
int32_t king_pawn_distance_sum(Square k);

}  // namespace kerbo
