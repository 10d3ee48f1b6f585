/*
 * Turns a table's answer for the position in pos into an evaluation score. tablebase_block_score
 * gates the Edwards tables by men and rooks, loads the men into edwards_tablebase and probes;
 * without an answer there, builds with Nalimov tables try those. The ply is worked in so that a
 * win nearer the root scores higher.
 */
#include "core/build_config.h"
#if KERBO_TABLEBASE_BLOCK

#include "core/forms/tablebase_block.h"

#include <algorithm>

#include "core/board.h"
#include "core/engine.h"
#include "core/evaluation.h"
#include "core/tablebase_wrapper.h"

namespace kerbo {

tbkit::EdwardsTablebase edwards_tablebase(kEdwardsNoAnswer);

namespace {

Score table_draw(int32_t ply, Score draw_value) {
  if constexpr (kDrawValueAlwaysZero) return 0;
  return ply % 2 == 0 ? draw_value : -draw_value;
}

int32_t rooks_of(Colour c) { return static_cast<int32_t>(pos.lists.piece_count[piece_code(ROOK, c)]); }

}  // namespace

// Where three men are allowed, rook and pawn against rook passes (2 + 1 men, a rook each), but
// rook and two pawns against a bare king does not.
bool xb_edwards_gate(int32_t white_men, int32_t black_men, int32_t white_rooks, int32_t black_rooks) {
  const int32_t n = white_men + black_men;
  if (n <= 2) return true;
  if constexpr (!kEdwardsProbesThreeMen) return false;
  return n == 3 && white_men <= 2 && black_men <= 2 && white_rooks >= 1 && black_rooks >= 1;
}

// A byte of 127, -127 or -128 at the first plies would reach or pass infinity, which no
// score of a position may: such scores stop one short of it.
Score xb_edwards_score(int32_t g, int32_t ply, Score draw_value) {
  // With g = 100 at ply 4 a win scores 200 + 29746 - 4 = 29942; with g = -100 the loss scores -200
  // - 29747 + 4 = -29943.
  constexpr Score kHighest = kInfinity - 1;
  if (g > 0) return std::min(2 * g + 29746 - ply, kHighest);
  if (g < 0) return std::max(2 * g - 29747 + ply, -kHighest);
  return table_draw(ply, draw_value);
}

int tablebase_block_score(int side, int ply, Score* score) {
  const PieceLists& lists = pos.lists;
  const int32_t white_men = lists.piece_last[WHITE];
  const int32_t black_men = lists.piece_last[BLACK];
  tbkit::EdwardsTablebase& edwards = edwards_tablebase;
  if (edwards.available != 0 && pos.ep_square == 0 &&
      xb_edwards_gate(white_men, black_men, rooks_of(WHITE), rooks_of(BLACK))) {
    edwards.xb_edwards_clear_pieces();
    for (Colour c = WHITE; c <= BLACK; ++c) {
      // Slot 0 holds the king, so running down to 0 adds it along with the men that piece_last
      // counts.
      for (int32_t slot = lists.piece_last[c]; slot >= 0; --slot) {
        const Square s = static_cast<Square>(lists.piece_list[c][slot] & 63);
        edwards.xb_edwards_add_piece(pos.board[s].type, c, s);
      }
    }
    const int32_t g = edwards.xb_edwards_probe(side);
    if (g != kEdwardsNoAnswer) {
      *score = xb_edwards_score(g, ply, engine.draw_score);
      return 1;
    }
  }
  if constexpr (kXbHasNalimovTables) {
    // The men counts leave out both kings, hence the 2.
    if (tablebase.pieces >= white_men + black_men + 2) {
      const Score v = tablebase.tablebase_probe(side);
      if (v != kNoTablebaseResult) {
        *score = v > 0 ? v - ply : v < 0 ? v + ply : table_draw(ply, engine.draw_score);
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace kerbo

#endif  // KERBO_TABLEBASE_BLOCK
