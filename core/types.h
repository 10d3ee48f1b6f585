// Shared value types of the engine and its front ends.
#pragma once

#include <cstdint>

namespace kerbo {

using Square = int32_t;     // 0..63, a1 = 0, h8 = 63
using PieceType = int32_t;  // 0 empty, 1 pawn .. 6 king
using Colour = int32_t;     // 0 white, 1 black, 2 empty
using PieceCode = int32_t;  // type + 8 * colour
using Move = uint32_t;
using MoveCode = uint32_t;  // low 16 bits of a Move
using HashKey = uint64_t;   // bit 0 carries the side to move
using Score = int32_t;

enum : PieceType { EMPTY = 0, PAWN = 1, KNIGHT = 2, BISHOP = 3, ROOK = 4, QUEEN = 5, KING = 6 };
enum : Colour { WHITE = 0, BLACK = 1, NO_COLOUR = 2 };

enum : uint32_t {
  CASTLE_WK = 1,
  CASTLE_WQ = 2,
  CASTLE_BK = 4,
  CASTLE_BQ = 8,
};

// Move layout: from bits 0-5, to bits 6-11, promotion type bits 12-14.
enum : uint32_t {
  MOVE_CAPTURE = 0x10000,
  MOVE_CHECK = 0x20000,
  MOVE_CASTLE = 0x80000,
  MOVE_PAWN_SEVENTH = 0x100000,
  MOVE_EN_PASSANT = 0x200000,
};

constexpr Square move_from(uint32_t m) { return static_cast<Square>(m & 63); }
constexpr Square move_to(uint32_t m) { return static_cast<Square>((m >> 6) & 63); }
constexpr PieceType move_promotion(uint32_t m) { return static_cast<PieceType>((m >> 12) & 7); }
constexpr MoveCode move_code(Move m) { return m & 0xFFFF; }
constexpr Move make_move_word(Square from, Square to, PieceType promo = 0) {
  return static_cast<Move>(from) | (static_cast<Move>(to) << 6) | (static_cast<Move>(promo) << 12);
}

constexpr PieceCode piece_code(PieceType t, Colour c) { return t + 8 * c; }
constexpr int file_of(Square s) { return s & 7; }
constexpr int rank_of(Square s) { return s >> 3; }

// Scores
inline constexpr Score kInfinity = 30000;
inline constexpr Score kMateBase = 29999;     // a side mated at ply n scores n - 29999
inline constexpr Score kWinningMate = 28000;  // above this counts as a winning mate
inline constexpr Score kNoScore = 32000;
inline constexpr Score kNoTablebaseResult = 99999;

struct BoardSquare {
  int32_t type;
  int32_t colour;
};

struct MoveListEntry {
  int32_t score;
  Move move;
};

// At most 32 moves followed by 0, in 256 words.
struct PvLine {
  uint32_t moves[256];
};

}  // namespace kerbo
