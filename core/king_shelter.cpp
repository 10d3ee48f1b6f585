/*
 * Rates the pawn cover of both kings as White's less Black's, signed for the side asked.
 * eval_king_shelter looks the difference up in shelter_cache and calls pawn_shelter only on a
 * miss. The bitboards and pawn_key of pawn_eval must already match the position in pos, or a wrong
 * value is computed and cached.
 */
#include "core/king_shelter.h"

#include "core/board.h"
#include "core/evaluation.h"
#include "core/pawn_evaluator.h"
#include "core/zobrist.h"

namespace kerbo {

constinit ShelterCache shelter_cache;  // filled before any code runs

int32_t pawn_shelter(Square k, int colour) {
  const PawnEvaluator& pe = pawn_eval;
  const uint64_t own = colour == WHITE ? pe.white_pawns : pe.black_pawns;
  const uint64_t enemy = colour == WHITE ? pe.black_pawns : pe.white_pawns;
  const int f = file_of(k);
  const int first = f > 0 ? f - 1 : f;
  const int last = f < 7 ? f + 1 : f;
  int32_t score = 0;

  // A king on its last two ranks has no pawns in front worth counting.
  const int step = colour == WHITE ? (k < 48 ? 8 : 0) : (k > 15 ? -8 : 0);
  if (step != 0) {
    for (int ff = first; ff <= last; ++ff) {
      // A white king on 6 checks squares 13 to 15, then 21 to 23. The limits on k above keep q +
      // step within 0 to 63.
      const Square q = k + step + (ff - f);
      if (own & square_bit(q))
        score += 10;
      else if (own & square_bit(q + step))
        score += 5;
    }
  }
  for (int ff = first; ff <= last; ++ff) {
    if ((pe.file_mask[ff] & own) == 0) score -= 15;
    if ((pe.file_mask[ff] & enemy) == 0) score -= 8;
  }
  return score;
}

int32_t king_shelter_key() {
  const Square wk = static_cast<Square>(pos.lists.piece_list[WHITE][0] & 63);
  const Square bk = static_cast<Square>(pos.lists.piece_list[BLACK][0] & 63);
  const uint32_t rights = pos.castle_rights & 15;
  // The key covers what the cached value depends on: castling rights, both king squares and,
  // through pawn_key, the pawns. A new term in the value needs its input here too.
  return static_cast<int32_t>(static_cast<uint32_t>(zobrist.castle_keys[rights ^ 15]) ^
                              static_cast<uint32_t>(zobrist.piece_keys[piece_code(KING, WHITE)][wk]) ^
                              static_cast<uint32_t>(zobrist.piece_keys[piece_code(KING, BLACK)][bk]) ^
                              pawn_eval.pawn_key);
}

int32_t eval_king_shelter(int side) {
  const Square wk = static_cast<Square>(pos.lists.piece_list[WHITE][0] & 63);
  const Square bk = static_cast<Square>(pos.lists.piece_list[BLACK][0] & 63);
  const uint32_t rights = pos.castle_rights & 15;
  const int32_t key = king_shelter_key();
  int32_t v = shelter_cache.shelter_cache_probe(key);
  if (v == ShelterCache::kMiss) {
    int32_t w = pawn_shelter(wk, WHITE);
    if (rights & (CASTLE_WK | CASTLE_WQ)) {
      // With kingside castling still possible, a present shelter of 20 and one of 30 on square 6
      // give 10 + 7 = 17; with only the queenside right the value is just halved.
      w /= 2;
      if (rights & CASTLE_WK) w += pawn_shelter(6, WHITE) / 4;
    }
    const int32_t b = pawn_shelter(bk, BLACK);
    if (rights & (CASTLE_BK | CASTLE_BQ)) {
      v = w - b / 2;
      if (rights & CASTLE_BK) v -= pawn_shelter(62, BLACK) / 4;
    } else {
      v = w - b;
    }
    shelter_cache.shelter_cache_store(key, v);
  }
  // eval_stage is not in the key, so scaling must follow the cache: v = 25 at stage 4 gives 6 * 25
  // / 10 = 15.
  const int32_t scaled = (10 - eval_stage) * v / 10;
  return side == WHITE ? scaled : -scaled;
}

}  // namespace kerbo
