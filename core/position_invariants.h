// Consistency of the position's incremental parts with the board, for debug builds.
#pragma once

namespace kerbo {

#ifdef KERBO_CHECK_INVARIANTS
inline constexpr bool kCheckInvariants = true;
#else
inline constexpr bool kCheckInvariants = false;
#endif

// Recomputes piece lists, counts, material, piece-square sums, key, pawn sets and pawn key
// from the board and aborts with a message naming the first part that differs.
void check_position_invariants(int side_to_move);

}  // namespace kerbo
