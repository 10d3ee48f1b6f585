/*
 * Packs a position into the fixed 28-byte book key. One pass from a1 upwards gathers both the
 * occupancy bits and the piece codes, so the n-th set bit belongs to the n-th code.
 */
#include "io/book_key.h"

#include <cstring>

namespace kerbo {

namespace {

constexpr int kMaxKeyMen = 32;  // two codes per byte in 16 bytes

}  // namespace

int xb_book_make_key(BookPositionKey& key, const BookKeyPosition& position, int side) {
  std::memset(&key, 0, sizeof key);
  uint64_t occupancy = 0;
  int men = 0;
  for (Square s = 0; s < 64; ++s) {
    const BoardSquare& sq = position.board[s];
    if (sq.type == EMPTY) continue;
    const bool codable = sq.type >= PAWN && sq.type <= KING && (sq.colour == WHITE || sq.colour == BLACK);
    // The count is tested before the write: a 33rd man would land in codes[16], past the array.
    if (!codable || men == kMaxKeyMen) {
      std::memset(&key, 0, sizeof key);
      return 0;
    }
    const auto code = static_cast<uint8_t>(piece_code(sq.type, sq.colour));
    // Man 0 takes the low half of byte 0, man 1 the high half; the OR relies on the cleared key.
    key.codes[men / 2] |= men % 2 == 0 ? code : static_cast<uint8_t>(code << 4);
    occupancy |= uint64_t{1} << s;
    ++men;
  }
  for (int i = 0; i < 8; ++i) key.occupancy[i] = static_cast<uint8_t>(occupancy >> (8 * i));

  const uint32_t rights = position.castle_rights;
  if (rights & CASTLE_WK) key.flags |= BOOK_KEY_WHITE_KING_SIDE;
  if (rights & CASTLE_BK) key.flags |= BOOK_KEY_BLACK_KING_SIDE;
  if (rights & CASTLE_WQ) key.flags |= BOOK_KEY_WHITE_QUEEN_SIDE;
  if (rights & CASTLE_BQ) key.flags |= BOOK_KEY_BLACK_QUEEN_SIDE;
  if (side == BLACK) key.flags |= BOOK_KEY_BLACK_TO_MOVE;

  const auto ep = static_cast<uint16_t>(position.ep_square);
  key.ep_square[0] = static_cast<uint8_t>(ep);
  key.ep_square[1] = static_cast<uint8_t>(ep >> 8);
  return 1;
}

}  // namespace kerbo
