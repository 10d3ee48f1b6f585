// Positions the core cannot search safely: every front end asks before it takes a
// position into its game, and leaves the game as it was when the answer is a fault.
#pragma once

#include "core/board.h"
#include "core/board_image.h"

namespace kerbo {

// The fault of a position whose side not to move stands in check. The UCI builds give it
// for kings side by side as well, which is the check they are.
inline constexpr const char* kSideNotToMoveInCheck = "the side not to move is in check";
// The xboard builds name kings side by side on their own.
inline constexpr const char* kKingsSideBySide = "the kings stand side by side";

// Why the piece lists cannot hold the board's men (a side without exactly one king, or
// with more than 16 men), or null when they can.
const char* piece_list_fault(const Board& board);

// Why the position cannot be searched, or null when it can; the first that holds of: a
// pawn on its first or last rank, piece_list_fault, an en-passant square that no pawn can
// just have passed, kings side by side (kings_side_by_side is the text), the side not to
// move in check. The position loaded in the core is left as it was.
const char* position_fault(const BoardImage& image, const char* kings_side_by_side);

}  // namespace kerbo
