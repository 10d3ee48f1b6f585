#include <gtest/gtest.h>

#include <cstring>

#include "core/board.h"
#include "core/engine.h"
#include "core/zobrist.h"
#include "support/fen_image.h"

namespace kerbo {
namespace {

TEST(Zobrist, GeneratorFirstDraws) {
  AdditiveRandom generator;
  EXPECT_EQ(generator.next(), 0x039B11BFu);
  EXPECT_EQ(generator.next(), 0x4890D6A4u);
}

// 2048 piece, 8 castling and 128 e.p. draws in every build, then 128 pawn-key draws from
// 5.13 on.
TEST(Zobrist, KeysTakeTheirDrawsAndAreBuiltOnce) {
  build_zobrist_keys();
  const ZobristTables first = zobrist;
  build_zobrist_keys();  // a second call keeps the keys and draws nothing
  EXPECT_EQ(std::memcmp(&first, &zobrist, sizeof zobrist), 0);

  const int draws = kHasPawnKeys ? 2312 : 2184;
  AdditiveRandom fresh;
  for (int i = 0; i < draws; ++i) fresh.next();
  EXPECT_EQ(next_random(), fresh.next());

  AdditiveRandom again;
  const uint64_t low = again.next();
  EXPECT_EQ(zobrist.piece_keys[0][0], low | (uint64_t{again.next()} << 32));
}

// Without drawn pawn keys a pawn is keyed by the low word of its piece key, so the pawn
// key still tells pawn configurations apart.
TEST(Zobrist, PawnKeys) {
  build_zobrist_keys();
  AdditiveRandom replay;
  for (int i = 0; i < 2184; ++i) replay.next();
  for (Square s = 0; s < 64; ++s) {
    const uint32_t white = kHasPawnKeys ? replay.next() : static_cast<uint32_t>(zobrist.piece_keys[1][s]);
    const uint32_t black = kHasPawnKeys ? replay.next() : static_cast<uint32_t>(zobrist.piece_keys[9][s]);
    EXPECT_EQ(zobrist.pawn_keys[WHITE][s], white) << s;
    EXPECT_EQ(zobrist.pawn_keys[BLACK][s], black) << s;
    EXPECT_NE(white, 0u);
  }
}

TEST(Zobrist, CastleKeysCombineTheRightsNotHeld) {
  build_zobrist_keys();
  EXPECT_EQ(zobrist.castle_keys[15], 0u);
  // castle_keys[15 - bit] is the base key of that right alone.
  const uint64_t k1 = zobrist.castle_keys[14], k2 = zobrist.castle_keys[13];
  const uint64_t k4 = zobrist.castle_keys[11], k8 = zobrist.castle_keys[7];
  EXPECT_EQ(zobrist.castle_keys[0], k1 ^ k2 ^ k4 ^ k8);
  EXPECT_EQ(zobrist.castle_keys[5], k2 ^ k8);
  EXPECT_NE(k1, 0u);
  EXPECT_NE(k1, k2);
}

TEST(Zobrist, StartPositionKey) {
  engine.engine_load_position(testing::fen_image("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"));
  const HashKey white = engine.engine_position_key();
  EXPECT_EQ(white >> 32, 0x8EA61D4Bu);
  EXPECT_EQ(white & 0xFFFFFFFFu, 0x58123E4Au);
  EXPECT_EQ(compute_key(BLACK) & 0xFFFFFFFFu, 0x58123E4Bu);
}

TEST(Zobrist, KeyIsMenRightsAndEnPassant) {
  engine.engine_load_position(testing::fen_image("4k2r/8/8/3pP3/8/8/8/R3K3 w Qk d6"));
  HashKey men = 0;
  for (Square s = 0; s < 64; ++s)
    if (pos.board[s].type != EMPTY)
      men ^= zobrist.piece_keys[piece_code(pos.board[s].type, pos.board[s].colour)][s];

  const HashKey expected = men ^ zobrist.castle_keys[CASTLE_WQ | CASTLE_BK] ^ zobrist.ep_keys[43];
  EXPECT_EQ(compute_key(WHITE), expected & ~HashKey{1});
  EXPECT_EQ(compute_key(BLACK), expected | 1);

  // All four rights and no e.p. square: just the men.
  pos.castle_rights = 15;
  pos.ep_square = 0;
  EXPECT_EQ(compute_key(WHITE), men & ~HashKey{1});
  // Losing a right changes the key by that right's base key.
  pos.castle_rights = 15 & ~CASTLE_BK;
  EXPECT_EQ(compute_key(WHITE) ^ (men & ~HashKey{1}), zobrist.castle_keys[11] & ~HashKey{1});
}

}  // namespace
}  // namespace kerbo
