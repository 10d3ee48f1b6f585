#include "core/position_check.h"

#include "core/attack_maps.h"
#include "core/engine.h"
#include "core/move_tables.h"

namespace kerbo {

namespace {

constexpr int kMaxMenPerSide = 16;  // the room of a side's piece list

bool is_man(const BoardSquare& sq) { return sq.type != EMPTY && (sq.colour == WHITE || sq.colour == BLACK); }

bool pawn_on_first_or_last_rank(const Board& board) {
  for (Square s = 0; s < 64; ++s)
    if (board[s].type == PAWN && is_man(board[s]) && (rank_of(s) == 0 || rank_of(s) == 7)) return true;
  return false;
}

// The en-passant square must be the one a pawn of the side that just moved skipped: that
// pawn in front of it, the square itself and the pawn's start square empty.
bool en_passant_possible(const BoardImage& image) {
  const Square ep = image.ep_square;
  const Board& b = image.squares;
  const auto holds = [&b](Square s, PieceType type, Colour colour) {
    return b[s].type == type && b[s].colour == colour;
  };
  if (image.side == WHITE)  // Black just moved from rank 7 to rank 5
    return rank_of(ep) == 5 && holds(ep - 8, PAWN, BLACK) && b[ep].type == EMPTY && b[ep + 8].type == EMPTY;
  return rank_of(ep) == 2 && holds(ep + 8, PAWN, WHITE) && b[ep].type == EMPTY && b[ep - 8].type == EMPTY;
}

Square king_square(const Board& board, Colour colour) {
  for (Square s = 0; s < 64; ++s)
    if (board[s].type == KING && board[s].colour == colour) return s;
  return 0;
}

// Whether the king of the side not to move stands attacked, asked of the core's attack test
// on the image loaded for it: the position loaded for a search is put back afterwards.
bool side_not_to_move_in_check(const BoardImage& image, Square king) {
  const PositionState saved = pos;
  load_board_image(image);
  for (auto& count : pos.lists.piece_count) count = 0;
  for (const BoardSquare& sq : pos.board)
    if (sq.type != EMPTY) ++pos.lists.piece_count[piece_code(sq.type, sq.colour)];
  const bool attacked = image.side == WHITE ? attacked_by_white(king) != 0 : attacked_by_black(king) != 0;
  pos = saved;
  return attacked;
}

}  // namespace

const char* piece_list_fault(const Board& board) {
  int kings[2] = {0, 0};
  int men[2] = {0, 0};
  for (const BoardSquare& sq : board) {
    if (!is_man(sq)) continue;
    ++men[sq.colour];
    if (sq.type == KING) ++kings[sq.colour];
  }
  if (kings[WHITE] != 1) return "White needs exactly one king";
  if (kings[BLACK] != 1) return "Black needs exactly one king";
  if (men[WHITE] > kMaxMenPerSide) return "more than 16 white men";
  if (men[BLACK] > kMaxMenPerSide) return "more than 16 black men";
  return nullptr;
}

const char* position_fault(const BoardImage& image, const char* kings_side_by_side) {
  if (pawn_on_first_or_last_rank(image.squares)) return "pawn on the first or last rank";
  if (const char* fault = piece_list_fault(image.squares)) return fault;
  if (image.ep_square != 0 && !en_passant_possible(image))
    return "no pawn can just have passed the en-passant square";
  const Square white_king = king_square(image.squares, WHITE);
  const Square black_king = king_square(image.squares, BLACK);
  if (distance[white_king][black_king] <= 1) return kings_side_by_side;
  if (side_not_to_move_in_check(image, image.side == WHITE ? black_king : white_king))
    return kSideNotToMoveInCheck;
  return nullptr;
}

}  // namespace kerbo
