/*
 * Reduces both typed words and generated moves to one numeric code and searches the caller's list
 * for an equal code, so a well-formed word that names no listed move gives null.
 */
#include "console/typed_move.h"

#include <cctype>

namespace kerbo {

namespace {

uint32_t promotion_bits(PieceType promotion) {
  switch (promotion) {
    case ROOK: return 0x1000;
    case BISHOP: return 0x2000;
    case KNIGHT: return 0x3000;
    default: return 0;  // a queen, or no promotion
  }
}

uint32_t promotion_bits_of_letter(char letter) {
  switch (letter) {
    case 'C': return 0x3000;
    case 'F': return 0x2000;
    case 'T': return 0x1000;
    default: return 0;  // D, or anything else: a queen or no promotion
  }
}

}  // namespace

uint32_t wb_typed_move_code(Move move) {
  return static_cast<uint32_t>(move_from(move)) | static_cast<uint32_t>(move_to(move)) << 6 |
         promotion_bits(move_promotion(move));
}

const MoveListEntry* wb_find_move_by_code(uint32_t code, const MoveListEntry* list, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (wb_typed_move_code(list[i].move) == code) return &list[i];
  return nullptr;
}

const MoveListEntry* wb_parse_move(const char* word, const MoveListEntry* list, int32_t count) {
  // The zero fill leaves c[4] as '\0' for a four-character word, which reads as no promotion; a
  // shorter word fails the range tests below.
  char c[5] = {};
  for (int i = 0; i < 5 && word[i] != '\0'; ++i)
    c[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[i])));
  const auto file_ok = [](char f) { return f >= 'A' && f <= 'H'; };
  const auto rank_ok = [](char r) { return r >= '1' && r <= '8'; };
  if (!file_ok(c[0]) || !rank_ok(c[1]) || !file_ok(c[2]) || !rank_ok(c[3])) return nullptr;
  // Squares count from a1 = 0 along the ranks: "e2e4" gives from 12 and to 28, so the code is 12 |
  // 28 << 6 = 1804, with the promotion bits above both squares.
  const uint32_t from = static_cast<uint32_t>((c[1] - '1') * 8 + (c[0] - 'A'));
  const uint32_t to = static_cast<uint32_t>((c[3] - '1') * 8 + (c[2] - 'A'));
  return wb_find_move_by_code(from | to << 6 | promotion_bits_of_letter(c[4]), list, count);
}

}  // namespace kerbo
