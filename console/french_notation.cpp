/*
 * Builds a move's text from left to right through a pointer that each step advances, and ends it
 * only once the check signs are written. The board must still show the position before the move,
 * because the mover's type is read from its from square. The move list serves only to find other
 * men of that type bound for the same square.
 */
#include "console/french_notation.h"

#include <cstring>

namespace kerbo {

namespace {

constexpr char kPieceLetters[] = " pCFTDR";  // by PieceType

// "Dd1xd4++" is the longest text.
constexpr int kMoveTextSize = 16;

char* put_square(char* p, Square s) {
  *p++ = static_cast<char>('a' + file_of(s));
  *p++ = static_cast<char>('1' + rank_of(s));
  return p;
}

// The range test keeps an unexpected type from indexing outside the table.
char letter_of(PieceType type) { return type >= EMPTY && type <= KING ? kPieceLetters[type] : '?'; }

}  // namespace

char* wb_append_disambiguation(const Board& board, const WbMoveDescription* list, int count,
                               const WbMoveDescription& move, char* text) {
  const PieceType type = board[move.from].type;
  int others = 0;
  bool same_file = false;
  for (int i = 0; i < count; ++i) {
    const WbMoveDescription& m = list[i];
    if (m.to != move.to || m.from == move.from || board[m.from].type != type) continue;
    ++others;
    // Rooks on a1 and a5 that both reach a3 share a file, so the first is written Ta1a3; for
    // knights on b1 and f3 that both reach d2 the file is enough, Cbd2.
    if (file_of(m.from) == file_of(move.from)) same_file = true;
  }
  if (others == 0) return text;
  *text++ = static_cast<char>('a' + file_of(move.from));
  if (same_file) *text++ = static_cast<char>('1' + rank_of(move.from));
  return text;
}

const char* wb_format_move_french(const Board& board, const WbMoveDescription* list, int count,
                                  const WbMoveDescription& move) {
  static char text[kMoveTextSize];
  char* p = text;
  const PieceType type = board[move.from].type;
  if (move.castle) {
    // File 6 is the g file, where the king lands when castling on the king's side.
    const char* castle = file_of(move.to) == 6 ? "o-o" : "o-o-o";
    std::strcpy(p, castle);
    p += std::strlen(castle);
  } else if (type == PAWN) {
    if (move.capture) {
      *p++ = static_cast<char>('a' + file_of(move.from));
      *p++ = 'x';
    }
    p = put_square(p, move.to);
    if (move.promotion >= KNIGHT && move.promotion <= QUEEN) {
      *p++ = '=';
      *p++ = letter_of(move.promotion);
    }
  } else {
    *p++ = letter_of(type);
    p = wb_append_disambiguation(board, list, count, move, p);
    if (move.capture) *p++ = 'x';
    p = put_square(p, move.to);
  }
  if (move.checks >= 1) *p++ = '+';
  if (move.checks >= 2) *p++ = '+';
  *p = '\0';
  return text;
}

void wb_pad_move_text(const char* text, char* out, size_t size) {
  if (size == 0) return;
  size_t n = 0;
  // Both loops stop one byte short of size to leave room for the terminator. "abc" gets four
  // blanks when size is 8, but only one when size is 5.
  for (; text[n] != '\0' && n + 1 < size; ++n) out[n] = text[n];
  for (; n < static_cast<size_t>(kWbMoveTextWidth) && n + 1 < size; ++n) out[n] = ' ';
  out[n] = '\0';
}

}  // namespace kerbo
