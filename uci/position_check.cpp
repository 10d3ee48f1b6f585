#include "uci/position_check.h"

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/engine.h"
#include "core/move_tables.h"
#include "core/types.h"
#include "uci/notation.h"

namespace kerbo {

namespace {

bool is_white_letter(char c) { return c >= 'A' && c <= 'Z'; }

// The en-passant square must be the one a pawn of the side that just moved skipped: that
// pawn in front of it, the square itself and the pawn's start square empty.
bool en_passant_possible(const PositionRecord& r) {
  const int ep = static_cast<int>(r.ep_square);
  if (r.side == 0)  // Black just moved from rank 7 to rank 5
    return rank_of(ep) == 5 && r.board[ep - 8] == 'p' && r.board[ep] == ' ' && r.board[ep + 8] == ' ';
  return rank_of(ep) == 2 && r.board[ep + 8] == 'P' && r.board[ep] == ' ' && r.board[ep - 8] == ' ';
}

// Whether the king of the side not to move stands attacked, asked of the core's attack test
// on a board of its own: the position loaded for a search stays as it was.
bool side_not_to_move_in_check(const PositionRecord& r, Square king) {
  const PositionState saved = pos;
  load_position_record(r);
  for (auto& count : pos.lists.piece_count) count = 0;
  for (const BoardSquare& sq : pos.board)
    if (sq.type != EMPTY) ++pos.lists.piece_count[piece_code(sq.type, sq.colour)];
  const bool attacked = r.side == 0 ? attacked_by_white(king) != 0 : attacked_by_black(king) != 0;
  pos = saved;
  return attacked;
}

}  // namespace

const char* position_fault(const PositionRecord& r) {
  int kings[2] = {0, 0};
  int king_square[2] = {0, 0};
  int men[2] = {0, 0};
  for (int s = 0; s < 64; ++s) {
    const char c = r.board[s];
    if (!is_piece_letter(c)) continue;
    const int colour = is_white_letter(c) ? 0 : 1;
    ++men[colour];
    if (c == 'K' || c == 'k') {
      ++kings[colour];
      king_square[colour] = s;
    }
    if ((c == 'P' || c == 'p') && (rank_of(s) == 0 || rank_of(s) == 7))
      return "pawn on the first or last rank";
  }
  if (kings[0] != 1) return "White needs exactly one king";
  if (kings[1] != 1) return "Black needs exactly one king";
  if (men[0] > 16) return "more than 16 white men";
  if (men[1] > 16) return "more than 16 black men";
  if (r.ep_square != 0 && !en_passant_possible(r))
    return "no pawn can just have passed the en-passant square";
  if (distance[king_square[0]][king_square[1]] <= 1 ||
      side_not_to_move_in_check(r, king_square[r.side == 0 ? 1 : 0]))
    return "the side not to move is in check";
  return nullptr;
}

}  // namespace kerbo
