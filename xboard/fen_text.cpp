#include "xboard/fen_text.h"

#include <cstring>

namespace kerbo {

namespace {

XbPositionRecord parsed_record;
char fen_text[96];  // 64 letters, 7 slashes, side, four rights, a square and blanks

bool is_piece_letter(char c) { return c != '\0' && std::strchr("BKNPQRbknpqr", c) != nullptr; }

}  // namespace

XbPositionRecord* xb_parse_board(const char* text, const char** rest) {
  XbPositionRecord& r = parsed_record;
  std::memset(&r, 0, sizeof r);
  std::memset(r.board, ' ', sizeof r.board);
  if (text == nullptr) return nullptr;

  // Rank 8 first; every write is checked against its rank, so none leaves the board.
  int rank_start = 56;
  int files = 0;
  const char* p = text;
  for (; *p != ' '; ++p) {
    const char c = *p;
    if (c == '/') {
      if (files != 8 || rank_start - 8 < 0) return nullptr;
      rank_start -= 8;
      files = 0;
    } else if (c >= '1' && c <= '8') {
      files += c - '0';
      if (files > 8) return nullptr;
    } else if (is_piece_letter(c)) {
      if (files >= 8) return nullptr;
      r.board[rank_start + files++] = c;
    } else {
      return nullptr;  // any other character, the end of the text included
    }
  }
  ++p;
  if (*p == 'w' || *p == 'W')
    r.side = 0;
  else if (*p == 'b' || *p == 'B')
    r.side = 1;
  else
    return nullptr;
  xb_castle_flags_from_placement(r);
  if (rest != nullptr) *rest = p + 1;
  return &r;
}

const char* xb_position_to_fen(const XbPositionRecord& r) {
  char* out = fen_text;
  for (int rank = 7; rank >= 0; --rank) {
    int blanks = 0;
    for (int file = 0; file < 8; ++file) {
      const char c = r.board[rank * 8 + file];
      if (!is_piece_letter(c)) {  // what the loader would take as empty
        ++blanks;
        continue;
      }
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
