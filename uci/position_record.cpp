#include "uci/position_record.h"

#include "core/engine.h"

namespace kerbo {

namespace {

BoardSquare square_of_letter(char letter) {
  switch (letter) {
    case 'P': return {PAWN, WHITE};
    case 'N': return {KNIGHT, WHITE};
    case 'B': return {BISHOP, WHITE};
    case 'R': return {ROOK, WHITE};
    case 'Q': return {QUEEN, WHITE};
    case 'K': return {KING, WHITE};
    case 'p': return {PAWN, BLACK};
    case 'n': return {KNIGHT, BLACK};
    case 'b': return {BISHOP, BLACK};
    case 'r': return {ROOK, BLACK};
    case 'q': return {QUEEN, BLACK};
    case 'k': return {KING, BLACK};
    default: return {EMPTY, NO_COLOUR};
  }
}

}  // namespace

BoardImage board_image_of(const PositionRecord& record) {
  BoardImage image{};
  for (Square s = 0; s < 64; ++s) image.squares[s] = square_of_letter(record.board[s]);
  // castle[] is WK, WQ, BK, BQ: the right bits 1, 2, 4, 8 in order
  for (uint32_t i = 0; i < 4; ++i)
    if (record.castle[i]) image.castle_rights |= 1u << i;
  image.has_castled[WHITE] = record.has_castled[0];
  image.has_castled[BLACK] = record.has_castled[1];
  image.ep_square = static_cast<Square>(record.ep_square);
  image.fifty = static_cast<int32_t>(record.fifty);
  image.side = record.side;
  return image;
}

void engine_load_record(const PositionRecord& record) { engine.engine_load_position(board_image_of(record)); }

void load_position_record(const PositionRecord& record) { load_board_image(board_image_of(record)); }

HashKey record_key(const PositionRecord& record) { return board_image_key(board_image_of(record)); }

}  // namespace kerbo
