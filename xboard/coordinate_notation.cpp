#include "xboard/coordinate_notation.h"

#include "io/coordinate_move.h"

namespace kerbo {

namespace {

char move_text[kMoveTextSize];

// Always five characters: a move without promotion ends with a blank, and no move is
// written as any other ("a1a1 ").
constexpr MoveTextForm kXbMoveText = {false, ' ', nullptr};

}  // namespace

int32_t xb_parse_square(const char* text) { return read_coordinate_square(text, FileLetters::either_case); }

MoveCode xb_parse_move(const char* text) { return read_coordinate_move(text, FileLetters::either_case); }

const char* xb_move_to_text(MoveCode move) {
  write_coordinate_move(move, kXbMoveText, move_text);
  return move_text;
}

}  // namespace kerbo
