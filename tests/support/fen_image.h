// Test positions for the core alone: a FEN read straight into the core's board image, with
// no front end involved. Placement, side, castling and e.p. square are read as given.
#pragma once

#include <cctype>
#include <stdexcept>
#include <string>

#include "core/board_image.h"
#include "io/fen_reader.h"
#include "io/letter_board.h"

namespace kerbo::testing {

// The rights as written, whatever the placement: a test may ask the core about a right
// whose king or rook has gone.
inline constexpr FenRules kTestFen{false, FenCastling::read_as_written};

inline BoardImage fen_image(const std::string& fen) {
  LetterBoardRecord<int32_t, int32_t> record;
  if (!read_fen(fen.c_str(), kTestFen, record)) throw std::invalid_argument("not a FEN: " + fen);
  return board_image_of(record);
}

// The castling flags of a letter-board record as a FEN writes them ("KQkq", "-").
template <typename Record>
std::string castling_text(const Record& r) {
  std::string out;
  for (int i = 0; i < 4; ++i)
    if (r.castle[i]) out += "KQkq"[i];
  return out.empty() ? "-" : out;
}

// Coordinate move text ("e2e4", "e7e8q") as a move code, 0 when it is none.
inline MoveCode move_code_of(const char* text) {
  if (!text[0] || !text[1] || !text[2] || !text[3]) return 0;
  const int from = parse_square(text), to = parse_square(text + 2);
  if (from < 0 || to < 0) return 0;
  static const std::string promotions = "nbrq";
  const auto p = text[4]
                     ? promotions.find(static_cast<char>(std::tolower(static_cast<unsigned char>(text[4]))))
                     : std::string::npos;
  return make_move_word(from, to, p == std::string::npos ? 0 : static_cast<PieceType>(p + 2));
}

// A move code as coordinate text, the promotion letter in lower case.
inline std::string coordinate_text(MoveCode code) {
  std::string text;
  for (Square s : {move_from(code), move_to(code)}) {
    text += static_cast<char>('a' + file_of(s));
    text += static_cast<char>('1' + rank_of(s));
  }
  const PieceType p = move_promotion(code);
  if (p >= KNIGHT && p <= QUEEN) text += "nbrq"[p - KNIGHT];
  return text;
}

}  // namespace kerbo::testing
