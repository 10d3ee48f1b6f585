// The piece terms: both colours' attack maps of the ply, then every man against them
// (mobility, hanging and overloaded men, pins, outposts, rook files, king safety).
// The costliest part of the evaluation, skipped when the lazy margin allows.
#pragma once

#include <cstdint>

#include "core/build_config.h"
#include "core/types.h"

namespace kerbo {

// A rook on the seventh rank with enemy pawns there: 10 in the 4.2x builds and the first
// builds, 5 from 5.00 on.
inline constexpr int32_t kRookSeventhBonus = build::from(500) ? 5 : 10;

inline constexpr int32_t low_mobility_penalty[2] = {-6, -2};
inline constexpr int32_t queen_low_mobility_penalty[2] = {-12, -4};
inline constexpr int32_t king_attack_by_count[8] = {0, -6, -16, -30, -44, -58, -64, -70};
// By square seen from White; a black knight on s reads 63 - s.
inline constexpr int32_t knight_outpost_bonus[64] = {
    0, 0, 0, 0,  0,  0, 0, 0,  //
    0, 0, 0, 0,  0,  0, 0, 0,  //
    0, 0, 0, 0,  0,  0, 0, 0,  //
    0, 0, 4, 8,  8,  4, 0, 0,  //
    0, 0, 8, 12, 12, 8, 0, 0,  //
    0, 4, 8, 12, 12, 8, 4, 0,  //
    0, 0, 0, 5,  5,  0, 0, 0,  //
    0, 0, 0, 0,  0,  0, 0, 0,
};

// Computes the attack maps of ply and returns the piece terms from side's view.
int32_t eval_pieces(int side, int ply);

// One man's whole contribution to its colour's total (its value and the penalties it
// draws), read against the maps of the ply that eval_pieces last computed.
int32_t eval_pawn_piece(Square s, int own, int enemy);
int32_t eval_knight(Square s, int own);
int32_t eval_bishop(Square s, int own, int enemy);
int32_t eval_rook(Square s, int own, int enemy);
int32_t eval_queen(Square s, int own, int enemy);
int32_t eval_king(Square s, int own, int enemy);
// Mobility and x-ray terms of a bishop or rook; safe receives its number of safe squares.
int32_t slider_mobility(Square s, int own, int enemy, int32_t& safe);
// Danger around the king on k from enemy men that could give check.
int32_t king_attack_score(Square k, int enemy);

}  // namespace kerbo
