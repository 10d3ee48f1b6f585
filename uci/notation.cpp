#include "uci/notation.h"

#include "io/coordinate_move.h"

namespace kerbo {

namespace {

PositionRecord fen_record;
char move_text[kMoveTextSize];

// Promotions in lower case, as the protocol writes them (client libraries refuse "e7e8Q");
// no move is the protocol's null move, since "a1a1" reads as a broken move.
constexpr MoveTextForm kUciMoveText = {true, '\0', "0000"};

}  // namespace

MoveCode parse_move(const char* text) { return read_coordinate_move(text, FileLetters::lower_case); }

void infer_castle_rights(PositionRecord& record) { add_castle_flags_of_placement(record); }

PositionRecord* parse_fen(const char* text) {
  return read_fen(text, kUciFen, fen_record) ? &fen_record : nullptr;
}

char promotion_letter(MoveCode move) { return coordinate_promotion_letter(move); }

const char* move_to_text(MoveCode move) {
  write_coordinate_move(move, kUciMoveText, move_text);
  return move_text;
}

}  // namespace kerbo
