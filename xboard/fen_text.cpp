/*
 * Converts between FEN text and position records. Both directions answer through static storage,
 * so a result holds only until the next call of the same function.
 */
#include "xboard/fen_text.h"

#include "io/fen_reader.h"

namespace kerbo {

namespace {

XbPositionRecord parsed_record;
// The longest text takes 81 characters and its terminator.
char fen_text[96];  // 64 letters, 7 slashes, side, four rights, a square and blanks

}  // namespace

XbPositionRecord* xb_parse_board(const char* text, const char** rest) {
  return read_fen(text, kXboardFen, parsed_record, rest) ? &parsed_record : nullptr;
}

const char* xb_position_to_fen(const XbPositionRecord& r) {
  char* out = fen_text;
  for (int rank = 7; rank >= 0; --rank) {
    int blanks = 0;
    for (int file = 0; file < 8; ++file) {
      // Square 0 is a1, so the first letter written comes from index 56, a8.
      const char c = r.board[rank * 8 + file];
      if (!is_piece_letter(c)) {  // what the loader would take as empty
        ++blanks;
        continue;
      }
      // A run of empty squares is written before the piece that ends it: a lone king on e8 gives
      // "4k3".
      if (blanks > 0) *out++ = static_cast<char>('0' + blanks);
      blanks = 0;
      *out++ = c;
    }
    if (blanks > 0) *out++ = static_cast<char>('0' + blanks);
    if (rank > 0) *out++ = '/';
  }
  *out++ = ' ';
  *out++ = r.side == 0 ? 'w' : 'b';
  *out++ = ' ';
  const char* const rights = "KQkq";
  const char* const rights_start = out;
  for (int i = 0; i < 4; ++i)
    if (r.castle[i] != 0) *out++ = rights[i];
  if (out == rights_start) *out++ = '-';
  *out++ = ' ';
  // Square 0 counts as none; 20 gives "e3" (20 % 8 = 4, 20 / 8 = 2).
  if (r.ep_square > 0 && r.ep_square < 64) {
    *out++ = static_cast<char>('a' + r.ep_square % 8);
    *out++ = static_cast<char>('1' + r.ep_square / 8);
  } else {
    *out++ = '-';
  }
  *out = '\0';
  return fen_text;
}

}  // namespace kerbo
