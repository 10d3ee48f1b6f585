// Test positions for the core alone: a FEN read straight into the core's board image, with
// no front end involved. Placement, side, castling and e.p. square are read as given.
#pragma once

#include <cctype>
#include <sstream>
#include <string>

#include "core/board_image.h"

namespace kerbo::testing {

inline BoardImage fen_image(const std::string& fen) {
  std::istringstream in(fen);
  std::string placement, side = "w", castling = "-", ep = "-";
  in >> placement >> side >> castling >> ep;
  BoardImage image{};
  for (auto& sq : image.squares) sq = BoardSquare{EMPTY, NO_COLOUR};
  int rank = 7, file = 0;
  for (char c : placement) {
    if (c == '/') {
      --rank;
      file = 0;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      file += c - '0';
    } else if (rank >= 0 && file < 8) {
      static const std::string letters = "pnbrqk";
      const auto found = letters.find(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
      if (found != std::string::npos)
        image.squares[rank * 8 + file] =
            BoardSquare{static_cast<PieceType>(found + 1), std::isupper(static_cast<unsigned char>(c)) ? WHITE : BLACK};
      ++file;
    }
  }
  for (char c : castling) {
    if (c == 'K') image.castle_rights |= CASTLE_WK;
    if (c == 'Q') image.castle_rights |= CASTLE_WQ;
    if (c == 'k') image.castle_rights |= CASTLE_BK;
    if (c == 'q') image.castle_rights |= CASTLE_BQ;
  }
  if (ep.size() >= 2 && ep[0] >= 'a' && ep[0] <= 'h' && ep[1] >= '1' && ep[1] <= '8')
    image.ep_square = (ep[1] - '1') * 8 + (ep[0] - 'a');
  image.side = (side == "b" || side == "B") ? BLACK : WHITE;
  return image;
}

// Coordinate move text ("e2e4", "e7e8q") as a move code, 0 when it is none.
inline MoveCode move_code_of(const char* text) {
  auto square = [](const char* t) { return (t[0] >= 'a' && t[0] <= 'h' && t[1] >= '1' && t[1] <= '8') ? (t[1] - '1') * 8 + (t[0] - 'a') : -1; };
  if (!text[0] || !text[1] || !text[2] || !text[3]) return 0;
  const int from = square(text), to = square(text + 2);
  if (from < 0 || to < 0) return 0;
  static const std::string promotions = "nbrq";
  const auto p = text[4] ? promotions.find(static_cast<char>(std::tolower(static_cast<unsigned char>(text[4])))) : std::string::npos;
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
