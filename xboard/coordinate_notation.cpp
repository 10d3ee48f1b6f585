#include "xboard/coordinate_notation.h"

namespace kerbo {

namespace {

char move_text[6];

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

PieceType promotion_of(char c) {
  switch (lower(c)) {
    case 'n': return KNIGHT;
    case 'b': return BISHOP;
    case 'r': return ROOK;
    case 'q': return QUEEN;
    default: return EMPTY;
  }
}

}  // namespace

int32_t xb_parse_square(const char* text) {
  const char file = lower(text[0]);
  if (file < 'a' || file > 'h') return -1;
  if (text[1] < '1' || text[1] > '8') return -1;
  return (text[1] - '1') * 8 + (file - 'a');
}

MoveCode xb_parse_move(const char* text) {
  const int32_t from = xb_parse_square(text);
  if (from < 0) return 0;
  const int32_t to = xb_parse_square(text + 2);
  if (to < 0) return 0;
  return make_move_word(from, to, promotion_of(text[4]));
}

const char* xb_move_to_text(MoveCode move) {
  static constexpr char kPromotionLetters[] = "  NBRQ  ";
  const Square from = move_from(move);
  const Square to = move_to(move);
  move_text[0] = static_cast<char>('a' + file_of(from));
  move_text[1] = static_cast<char>('1' + rank_of(from));
  move_text[2] = static_cast<char>('a' + file_of(to));
  move_text[3] = static_cast<char>('1' + rank_of(to));
  move_text[4] = kPromotionLetters[move_promotion(move)];
  move_text[5] = '\0';
  return move_text;
}

}  // namespace kerbo
