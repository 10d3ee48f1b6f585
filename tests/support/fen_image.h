// Test positions for the core alone: a FEN read straight into the core's board image, with
// no front end involved. Placement, side, castling and e.p. square are read as given.
#pragma once

#include <stdexcept>
#include <string>

#include "core/board_image.h"
#include "io/coordinate_move.h"
#include "io/fen_reader.h"
#include "io/letter_board.h"

namespace kerbo::testing {

// The rights as written, whatever the placement: a test may ask the core about a right
// whose king or rook has gone.
inline constexpr FenRules kTestFen{false, FenCastling::read_as_written};

// The letter-board record of a FEN, as the front ends' records hold one.
using FenRecord = LetterBoardRecord<int32_t, int32_t>;

inline FenRecord fen_record(const std::string& fen) {
  FenRecord record;
  if (!read_fen(fen.c_str(), kTestFen, record)) throw std::invalid_argument("not a FEN: " + fen);
  return record;
}

inline BoardImage fen_image(const std::string& fen) { return board_image_of(fen_record(fen)); }

// The castling flags of a letter-board record as a FEN writes them ("KQkq", "-").
template <typename Record>
std::string castling_text(const Record& r) {
  std::string out;
  for (int i = 0; i < 4; ++i)
    if (r.castle[i]) out += "KQkq"[i];
  return out.empty() ? "-" : out;
}

// Coordinate move text ("e2e4", "e7e8q") as a move code, 0 when it is none.
inline MoveCode move_code_of(const char* text) { return read_coordinate_move(text, FileLetters::lower_case); }

// A move code as coordinate text, the promotion letter in lower case ("a1a1" for code 0).
inline std::string coordinate_text(MoveCode code) {
  char text[kMoveTextSize];
  write_coordinate_move(code, MoveTextForm{true, '\0', nullptr}, text);
  return text;
}

}  // namespace kerbo::testing
