/*
 * Carries positions between the game record and the core: it builds the starting record, turns a
 * record into the core's board image, and writes the core's loaded position back into a record.
 * Both directions use the same square order and pair the castling words with the core's bits
 * through kWbCastleWordRight.
 */
#include "console/position_record.h"

#include "core/board.h"

namespace kerbo {

void wb_init_start_position_record(WbPositionRecord& record) {
  record = WbPositionRecord{};
  constexpr PieceType kBackRank[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
  for (Square s = 0; s < 64; ++s) {
    record.piece_type[s] = EMPTY;
    record.piece_colour[s] = NO_COLOUR;
  }
  // A square is 8 * rank + file, so 0 to 15 are White's two ranks and 48 to 63 Black's.
  for (int file = 0; file < 8; ++file) {
    record.piece_type[file] = kBackRank[file];
    record.piece_colour[file] = WHITE;
    record.piece_type[8 + file] = PAWN;
    record.piece_colour[8 + file] = WHITE;
    record.piece_type[48 + file] = PAWN;
    record.piece_colour[48 + file] = BLACK;
    record.piece_type[56 + file] = kBackRank[file];
    record.piece_colour[56 + file] = BLACK;
  }
  // Held rights are 1 here but the right's own bit after wb_store_position_record, so test these
  // words against zero and never compare them with 1.
  for (int32_t& right : record.castle_rights) right = 1;
  record.side_to_move = WHITE;
}

BoardImage wb_record_image(const WbPositionRecord& record) {
  BoardImage image{};
  for (Square s = 0; s < 64; ++s)
    image.squares[s] = BoardSquare{record.piece_type[s], record.piece_colour[s]};
  for (int w = 0; w < 4; ++w)
    if (record.castle_rights[w] != 0) image.castle_rights |= kWbCastleWordRight[w];
  image.ep_square = record.ep_square;
  image.has_castled[WHITE] = record.has_castled[WHITE];
  image.has_castled[BLACK] = record.has_castled[BLACK];
  image.fifty = record.reversible_plies;
  image.side = static_cast<uint32_t>(record.side_to_move & 1);
  return image;
}

void wb_store_position_record(WbPositionRecord& record, int side) {
  for (Square s = 0; s < 64; ++s) {
    record.piece_type[s] = pos.board[s].type;
    record.piece_colour[s] = pos.board[s].colour;
  }
  for (int w = 0; w < 4; ++w)
    record.castle_rights[w] = static_cast<int32_t>(pos.castle_rights & kWbCastleWordRight[w]);
  record.has_castled[WHITE] = pos.has_castled[WHITE];
  record.has_castled[BLACK] = pos.has_castled[BLACK];
  record.ep_square = pos.ep_square;
  record.reversible_plies = pos.fifty;
  // Taken from the caller, not from the loaded position.
  record.side_to_move = side;
}

}  // namespace kerbo
