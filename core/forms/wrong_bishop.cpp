#include "core/build_config.h"
#if KERBO_WRONG_BISHOP_RULE

#include "core/forms/wrong_bishop.h"

#include "core/dark_square.h"

namespace kerbo {

int32_t wb_wrong_bishop_rook_pawn(const Board& board, Square pawn, Square bishop, Square king) {
  const int pawn_file = file_of(pawn);
  if (pawn_file != 0 && pawn_file != 7) return 0;
  const bool white = board[pawn].colour == WHITE;
  // The promotion square is h8 or a1 (dark) or a8 or h1 (light); a bishop of the other
  // colour never covers it.
  const bool corner_dark = (pawn_file == 7) == white;
  if ((xb_is_dark_square(bishop) != 0) == corner_dark) return 0;
  const int king_file = file_of(king);
  const bool near_corner = pawn_file == 7 ? king_file >= 6 : king_file <= 1;
  const bool ahead = white ? rank_of(king) > rank_of(pawn) : rank_of(king) < rank_of(pawn);
  return near_corner && ahead ? kWrongBishopCorrection : 0;
}

}  // namespace kerbo

#endif  // KERBO_WRONG_BISHOP_RULE
