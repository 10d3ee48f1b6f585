/*
 * Converts between coordinate text and move words. Reading checks the form of the squares only,
 * not whether the move is possible on a board; writing takes squares and promotion from the word
 * and leaves letter case and special texts to the caller's form.
 */
#include "io/coordinate_move.h"

namespace kerbo {

MoveCode read_coordinate_move(const char* text, FileLetters files) {
  const int32_t from = read_coordinate_square(text, files);
  if (from < 0) return 0;
  // Two characters have read as a square, so text + 2 is at worst the terminator; the same holds
  // for text[4] below.
  const int32_t to = read_coordinate_square(text + 2, files);
  if (to < 0) return 0;
  PieceType promotion = EMPTY;
  switch (text[4]) {
    case 'N':
    case 'n': promotion = KNIGHT; break;
    case 'B':
    case 'b': promotion = BISHOP; break;
    case 'R':
    case 'r': promotion = ROOK; break;
    case 'Q':
    case 'q': promotion = QUEEN; break;
    default: break;
  }
  return make_move_word(from, to, promotion);
}

char coordinate_promotion_letter(MoveCode move) {
  switch (move_promotion(move)) {
    case KNIGHT: return 'N';
    case BISHOP: return 'B';
    case ROOK: return 'R';
    case QUEEN: return 'Q';
    default: return '\0';
  }
}

void write_coordinate_move(MoveCode move, const MoveTextForm& form, char (&text)[kMoveTextSize]) {
  if (move == 0 && form.no_move != nullptr) {
    size_t i = 0;
    // A longer text is cut to five characters, which keeps room for the terminator.
    for (; i < kMoveTextSize - 1 && form.no_move[i] != '\0'; ++i) text[i] = form.no_move[i];
    text[i] = '\0';
    return;
  }
  const Square from = move_from(move);
  const Square to = move_to(move);
  text[0] = static_cast<char>('a' + file_of(from));
  text[1] = static_cast<char>('1' + rank_of(from));
  text[2] = static_cast<char>('a' + file_of(to));
  text[3] = static_cast<char>('1' + rank_of(to));
  const char letter = coordinate_promotion_letter(move);
  if (letter == '\0')
    text[4] = form.without_promotion;
  else
    text[4] = form.lower_case_promotion ? static_cast<char>(letter - 'A' + 'a') : letter;
  text[5] = '\0';
}

}  // namespace kerbo
