// The key of the books of the builds before Kerbo.book: a packed image of the board
// instead of a hash key, so that any book tool can build it from a position.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

inline constexpr uint32_t kBookPositionKeySize = 28;

// Byte for byte as the book files hold it; compared as 28 unsigned bytes.
struct BookPositionKey {
  uint8_t occupancy[8];  // bit s (a1 = 0) set when square s holds a man; little-endian
  uint8_t codes[16];     // the PieceCode of every man in square order, 4 bits each, low half first
  uint8_t flags;         // BOOK_KEY_* bits below
  uint8_t zero;
  uint8_t ep_square[2];  // little-endian; 0 = none
};
static_assert(sizeof(BookPositionKey) == kBookPositionKeySize);

enum : uint8_t {
  BOOK_KEY_WHITE_KING_SIDE = 1,
  BOOK_KEY_BLACK_KING_SIDE = 2,
  BOOK_KEY_WHITE_QUEEN_SIDE = 4,
  BOOK_KEY_BLACK_QUEEN_SIDE = 8,
  BOOK_KEY_BLACK_TO_MOVE = 16,
};

// The position a key is made of, seen where its holder keeps it: a key made after a move
// was played on the board reads the position after that move.
struct BookKeyPosition {
  const BoardSquare (&board)[64];  // a1 first
  const uint32_t& castle_rights;   // CASTLE_* bits
  const Square& ep_square;         // 0 = none
};

// Builds the key of the position with `side` (0 White, 1 Black) to move. Gives 1; gives 0
// and leaves the key all zeros for a board the key cannot hold (more than 32 men, or a man
// without a 4-bit code), which no look-up may use.
int xb_book_make_key(BookPositionKey& key, const BookKeyPosition& position, int side);

}  // namespace kerbo
