// The scored list add of the builds up to 5.53: each move is rated as it is written, from
// the ply's bonuses, the captured man, the safety of its target and origin squares and its
// piece-square gain. In place of core/plain_move_list.cpp, it is those programs'
// list_add.
#pragma once

#include <cstdint>

#include "core/build_config.h"
#include "core/types.h"

namespace kerbo {

// The first builds rate the four entries of a promotion with one bonus, looked up from the
// move without its promotion piece; later builds look up each entry's own code.
inline constexpr bool kPromotionsShareOneBonus = build::before(420);

// Appends the move (four entries for a pawn reaching the last rank, queen first) at
// GeneratorState's cursor with its score; a pawn reaching its seventh rank gets
// MOVE_PAWN_SEVENTH. flags are the move's Move flags (capture, e.p., castling), without
// promotion bits. Needs GeneratorState's maps, killers, best move and last target, and
// hash_move, set for the list.
void add_scored_move_553(Square from, Square to, uint32_t flags);

}  // namespace kerbo
