// The wrong-bishop rule of the first builds' evaluation (the console builds): a bishop and
// a rook pawn cannot win when the bishop does not cover the promotion square and the
// defending king already stands ahead of the pawn near that corner.
#pragma once

#include <cstdint>

#include "core/board.h"
#include "core/types.h"

namespace kerbo {

// What the evaluation takes off the side with the bishop and the pawn.
inline constexpr int32_t kWrongBishopCorrection = 350;

// kWrongBishopCorrection when the pattern holds for the pawn on pawn (its colour read from
// board), the bishop on bishop and the other side's king on king, else 0.
int32_t wb_wrong_bishop_rook_pawn(const Board& board, Square pawn, Square bishop, Square king);

}  // namespace kerbo
