// Test positions for the evaluation: a FEN loaded straight into the core's position and
// prepared as for a search, and the same position with the colours exchanged.
#pragma once

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>

#include "core/board.h"
#include "core/evaluation.h"

namespace kerbo::testing {

inline Square square_of(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

// Placement, side, castling; the rest of the FEN is ignored. Returns the side to move.
inline int load_fen(const std::string& fen, int fifty = 0) {
  std::istringstream in(fen);
  std::string placement, side = "w", castling = "-";
  in >> placement >> side >> castling;
  for (auto& sq : pos.board) sq = BoardSquare{EMPTY, NO_COLOUR};
  int rank = 7, file = 0;
  for (char c : placement) {
    if (c == '/') {
      --rank;
      file = 0;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      file += c - '0';
    } else {
      static const std::string letters = "pnbrqk";
      const auto type = static_cast<PieceType>(letters.find(static_cast<char>(std::tolower(c))) + 1);
      pos.board[rank * 8 + file] = BoardSquare{type, std::isupper(static_cast<unsigned char>(c)) ? WHITE : BLACK};
      ++file;
    }
  }
  pos.castle_rights = 0;
  for (char c : castling) {
    if (c == 'K') pos.castle_rights |= CASTLE_WK;
    if (c == 'Q') pos.castle_rights |= CASTLE_WQ;
    if (c == 'k') pos.castle_rights |= CASTLE_BK;
    if (c == 'q') pos.castle_rights |= CASTLE_BQ;
  }
  pos.ep_square = 0;
  pos.fifty = fifty;
  pos.has_castled[WHITE] = pos.has_castled[BLACK] = 0;
  const int s = side == "b" ? BLACK : WHITE;
  prepare_search(s);
  return s;
}

// The board turned by 180 degrees with the colours exchanged: Black reads every table
// turned that way, so this is the position the rules score alike for the other side.
inline std::string rotate_fen(const std::string& fen) {
  std::istringstream in(fen);
  std::string placement, side = "w", castling = "-";
  in >> placement >> side >> castling;
  std::string rotated(placement.rbegin(), placement.rend());
  for (char& c : rotated)
    if (std::isalpha(static_cast<unsigned char>(c)))
      c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                      : static_cast<char>(std::toupper(c));
  return rotated + (side == "w" ? " b " : " w ") + castling;
}

// An entry standing for the move that led to the position.
inline MoveListEntry no_move() { return MoveListEntry{0, 0}; }

}  // namespace kerbo::testing
