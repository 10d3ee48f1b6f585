#include <gtest/gtest.h>

#include <cstring>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/pawn_evaluator.h"
#include "core/piece_square.h"
#include "support/eval_position.h"

namespace kerbo {
namespace {

using testing::load_fen;

// The older builds' position objects recompute everything derived from the board but leave
// the piece-square tables of the last pre-evaluation in force.
TEST(RecomputeState, DerivedStateFromTheBoardWithoutPreEvaluation) {
  const int side = load_fen("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq -");
  const PositionState loaded = pos;
  const uint64_t pawns[2] = {pawn_eval.white_pawns, pawn_eval.black_pawns};
  const uint32_t pawn_key = pawn_eval.pawn_key;
  AttackMap maps[2];
  std::memcpy(maps, attack_maps[0], sizeof maps);

  // Scribble over the derived state, and change one table entry as a later
  // pre-evaluation of another position would.
  pos.lists = PieceLists{};
  pos.hash_key = 0;
  pawn_eval.white_pawns = pawn_eval.black_pawns = 0;
  pawn_eval.pawn_key = 0;
  std::memset(attack_maps[0], 0, sizeof maps);
  const PieceCode knight = piece_code(KNIGHT, WHITE);
  pst[knight][21] += 7;  // f3

  xb_recompute_state(side);
  EXPECT_EQ(pos.hash_key, loaded.hash_key);
  EXPECT_EQ(pos.hash_key, compute_key(side));
  EXPECT_EQ(std::memcmp(&pos.lists.piece_list, &loaded.lists.piece_list, sizeof loaded.lists.piece_list), 0);
  EXPECT_EQ(pos.lists.piece_last[WHITE], loaded.lists.piece_last[WHITE]);
  EXPECT_EQ(pos.lists.piece_last[BLACK], loaded.lists.piece_last[BLACK]);
  EXPECT_EQ(pos.lists.piece_material, loaded.lists.piece_material);
  EXPECT_EQ(std::memcmp(pos.lists.piece_count, loaded.lists.piece_count, sizeof loaded.lists.piece_count), 0);
  EXPECT_EQ(pawn_eval.white_pawns, pawns[0]);
  EXPECT_EQ(pawn_eval.black_pawns, pawns[1]);
  EXPECT_EQ(pawn_eval.pawn_key, pawn_key);
  EXPECT_EQ(std::memcmp(attack_maps[0], maps, sizeof maps), 0);
  // The sums read the tables as they stand: the changed entry counts, nothing was refilled.
  EXPECT_EQ(pos.lists.pst_sum[WHITE], loaded.lists.pst_sum[WHITE] + 7);
  EXPECT_EQ(pos.lists.pst_sum[BLACK], loaded.lists.pst_sum[BLACK]);
  pst[knight][21] -= 7;
}

}  // namespace
}  // namespace kerbo
