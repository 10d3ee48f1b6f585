// The letter-board position record of the UCI and xboard front ends, and its one
// conversion to the core's board image. Each front end names its own record from this
// layout: the two differ only in the width of their words (the UCI record is 96 bytes with
// 16-bit has-castled flags, the xboard record 100 bytes with 32-bit ones), and a record's
// size is part of what it is.
#pragma once

#include <cstdint>

#include "core/board_image.h"
#include "core/types.h"

namespace kerbo {

template <typename Word, typename CastledFlag>
struct LetterBoardRecord {
  char board[64];              // a1 first, rank by rank; "PNBRQK" White, lower case Black, blank empty
  Word castle[4];              // 0 or 1: White king side, White queen side, Black king side, Black queen side
  Word side;                   // 0 White, 1 Black to move
  Word ep_square;              // the square a pawn just passed, 0 for none
  CastledFlag has_castled[2];  // White, Black
  Word fifty;                  // plies since the last capture or pawn move
};

// The man a record's letter stands for; any other byte is an empty square.
constexpr BoardSquare letter_square(char c) {
  constexpr char kLetters[] = "PNBRQKpnbrqk";  // by PieceType, White then Black
  for (int i = 0; i < 12; ++i)
    if (c == kLetters[i]) return {PAWN + i % 6, i < 6 ? WHITE : BLACK};
  return {EMPTY, NO_COLOUR};
}

// 1 for one of the twelve piece letters, else 0.
constexpr int is_piece_letter(char c) { return letter_square(c).type != EMPTY ? 1 : 0; }

// Whether the king and the rook of a castling right (castle[] order) stand on their home
// squares.
template <typename Record>
constexpr bool castle_right_at_home(const Record& r, int right) {
  constexpr int kKingHome[4] = {4, 4, 60, 60};  // e1, e1, e8, e8
  constexpr int kRookHome[4] = {7, 0, 63, 56};  // h1, a1, h8, a8
  const bool white = right < 2;
  return r.board[kKingHome[right]] == (white ? 'K' : 'k') && r.board[kRookHome[right]] == (white ? 'R' : 'r');
}

// Sets each castling flag by the placement alone: a board read from text or set up by hand
// carries no rights of its own.
template <typename Record>
constexpr void castle_flags_from_placement(Record& r) {
  for (int right = 0; right < 4; ++right) r.castle[right] = castle_right_at_home(r, right) ? 1 : 0;
}

// Sets, and never clears, each castling flag whose king and rook stand at home.
template <typename Record>
constexpr void add_castle_flags_of_placement(Record& r) {
  for (int right = 0; right < 4; ++right)
    if (castle_right_at_home(r, right)) r.castle[right] = 1;
}

// The core's picture of a record: letters become men, the four flags the rights bits 1, 2,
// 4, 8. An en-passant square off the board reads as none.
template <typename Word, typename CastledFlag>
constexpr BoardImage board_image_of(const LetterBoardRecord<Word, CastledFlag>& r) {
  BoardImage image{};
  for (Square s = 0; s < 64; ++s) image.squares[s] = letter_square(r.board[s]);
  const uint32_t bits[4] = {CASTLE_WK, CASTLE_WQ, CASTLE_BK, CASTLE_BQ};
  for (int i = 0; i < 4; ++i)
    if (r.castle[i] != 0) image.castle_rights |= bits[i];
  image.ep_square = r.ep_square > 0 && r.ep_square < 64 ? static_cast<Square>(r.ep_square) : 0;
  image.has_castled[WHITE] = r.has_castled[WHITE];
  image.has_castled[BLACK] = r.has_castled[BLACK];
  image.fifty = static_cast<int32_t>(r.fifty);
  image.side = static_cast<uint32_t>(r.side & 1);
  return image;
}

}  // namespace kerbo
