#include "uci/notation.h"

#include <cctype>
#include <cstring>

namespace kerbo {

namespace {

PositionRecord fen_record;
char move_text[6];

}  // namespace

MoveCode parse_move(const char* text) {
  const int32_t from = parse_square(text);
  if (from < 0) return 0;
  const int32_t to = parse_square(text + 2);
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

void infer_castle_rights(PositionRecord& record) { add_castle_flags_of_placement(record); }

PositionRecord* parse_fen(const char* text) {
  return read_fen(text, kUciFen, fen_record) ? &fen_record : nullptr;
}

char promotion_letter(MoveCode move) {
  switch (move_promotion(move)) {
    case KNIGHT: return 'N';
    case BISHOP: return 'B';
    case ROOK: return 'R';
    case QUEEN: return 'Q';
    default: return '\0';
  }
}

const char* move_to_text(MoveCode move) {
  if (move == 0) {  // the protocol's null move; "a1a1" reads as a broken move
    std::memcpy(move_text, "0000", 5);
    return move_text;
  }
  const Square from = move_from(move);
  const Square to = move_to(move);
  move_text[0] = static_cast<char>('a' + file_of(from));
  move_text[1] = static_cast<char>('1' + rank_of(from));
  move_text[2] = static_cast<char>('a' + file_of(to));
  move_text[3] = static_cast<char>('1' + rank_of(to));
  // Lower case, as the protocol writes it (client libraries refuse "e7e8Q").
  move_text[4] = static_cast<char>(std::tolower(static_cast<unsigned char>(promotion_letter(move))));
  move_text[5] = '\0';
  return move_text;
}

}  // namespace kerbo
