/*
 * Checks how a position image becomes the engine's global state and what is derived from it: piece
 * lists, pawn bitboards and key, piece-square sums, the search reset and the game stages. A FEN or
 * an edited record is turned into an image, engine_load_position unpacks it into pos and engine,
 * and the derived values are then built and compared. That state is global and outlives a test, so
 * a case has to load or write what it reads. Squares count from a1 = 0 along the ranks, so e1 is 4
 * and e8 is 60.
 */
#include <gtest/gtest.h>

#include "core/board.h"
#include "core/engine.h"
#include "core/pawn_evaluator.h"
#include "core/piece_square.h"
#include "core/search_flags.h"
#include "core/search_tables.h"
#include "core/zobrist.h"
#include "support/fen_image.h"

namespace kerbo {
namespace {

using testing::fen_image;

constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

TEST(Board, LoaderReadsTheStartPosition) {
  engine.engine_load_position(fen_image(kStartFen));
  EXPECT_EQ(pos.castle_rights, 15u);
  EXPECT_EQ(pos.ep_square, 0);
  EXPECT_EQ(engine.side_to_move, 0u);
  EXPECT_EQ(pos.board[0].type, ROOK);
  EXPECT_EQ(pos.board[0].colour, WHITE);
  EXPECT_EQ(pos.board[60].type, KING);
  EXPECT_EQ(pos.board[60].colour, BLACK);
  EXPECT_EQ(pos.board[28].type, EMPTY);
  EXPECT_EQ(pos.board[28].colour, NO_COLOUR);
}

// Going through a FenRecord lets the test set values its FEN does not give, such as an unknown
// piece letter or a has_castled of -1, which must keep its sign.
TEST(Board, LoaderTakesRecordFieldsAndEmptiesUnknownLetters) {
  testing::FenRecord r = testing::fen_record("4k3/8/8/8/8/8/8/4K3 b - -");
  r.board[27] = 'x';
  r.castle[1] = 1;
  r.castle[2] = 1;
  r.ep_square = 20;
  r.fifty = 7;
  r.has_castled[0] = 1;
  r.has_castled[1] = -1;
  engine.engine_load_position(board_image_of(r));
  EXPECT_EQ(pos.board[27].type, EMPTY);
  EXPECT_EQ(pos.board[27].colour, NO_COLOUR);
  EXPECT_EQ(pos.castle_rights, CASTLE_WQ | CASTLE_BK);
  EXPECT_EQ(pos.ep_square, 20);
  EXPECT_EQ(pos.fifty, 7);
  EXPECT_EQ(pos.has_castled[0], 1);
  EXPECT_EQ(pos.has_castled[1], -1);
  EXPECT_EQ(engine.side_to_move, 1u);
}

TEST(Board, PieceListsOfTheStartPosition) {
  engine.engine_load_position(fen_image(kStartFen));
  setup_piece_lists();
  const PieceLists& l = pos.lists;
  EXPECT_EQ(l.piece_list[WHITE][0], 4u);
  EXPECT_EQ(l.piece_list[BLACK][0], 60u);
  // Index of the last used slot, not a count: the king in slot 0 and fifteen other men end at 15.
  EXPECT_EQ(l.piece_last[WHITE], 15);
  EXPECT_EQ(l.piece_last[BLACK], 15);
  // Starts at slot 2 because slot 0 holds the king (4), which is outside the ascending order.
  for (int slot = 2; slot <= 15; ++slot) EXPECT_LT(l.piece_list[WHITE][slot - 1], l.piece_list[WHITE][slot]);
  EXPECT_EQ(l.piece_list[WHITE][1], 0u);   // a1, ascending order with the king left out
  EXPECT_EQ(l.piece_list[WHITE][4], 3u);   // d1
  EXPECT_EQ(l.piece_list[WHITE][5], 5u);   // f1: the king is left out
  EXPECT_EQ(l.piece_list[BLACK][1], 48u);  // a7
  EXPECT_EQ(l.piece_count[piece_code(PAWN, WHITE)], 8u);
  EXPECT_EQ(l.piece_count[piece_code(KING, BLACK)], 1u);
  EXPECT_EQ(l.piece_material, 6880);
  EXPECT_EQ(pawn_eval.white_pawns, 0xFF00u);
  EXPECT_EQ(pawn_eval.black_pawns, 0x00FF000000000000u);
  uint32_t pawn_key = 0;
  // s + 40 takes a2..h2 (8..15) to a7..h7 (48..55), so one loop covers both colours.
  for (Square s = 8; s < 16; ++s) pawn_key ^= zobrist.pawn_keys[0][s] ^ zobrist.pawn_keys[1][s + 40];
  EXPECT_EQ(pawn_eval.pawn_key, pawn_key);
}

TEST(Board, PstSumsCountEveryMan) {
  engine.engine_load_position(fen_image("4k3/8/8/8/8/8/4P3/4K3 w - -"));
  pst[piece_code(KING, WHITE)][4] = 7;
  pst[piece_code(PAWN, WHITE)][12] = 100;
  pst[piece_code(KING, BLACK)][60] = -3;
  compute_pst_sums();
  // 7 for the king on e1 plus 100 for the pawn on e2; Black's sum below keeps its table's sign.
  EXPECT_EQ(pos.lists.pst_sum[WHITE], 107);
  EXPECT_EQ(pos.lists.pst_sum[BLACK], -3);
}

TEST(Board, PrepareSearchSetsKeyAndClearsSearchTables) {
  engine.engine_load_position(fen_image(kStartFen));
  killer1[3] = 9;
  path_key[10] = 5;
  quiet_history[5][5] = 44;
  hash_move = 77;
  root_moves[1999].move = 1;
  search_flags.node_count = 1234;
  // BLACK is passed although the FEN has White to move, so the key must follow the argument.
  prepare_search(BLACK);
  EXPECT_EQ(pos.hash_key, compute_key(BLACK));
  EXPECT_EQ(killer1[3], 0u);
  EXPECT_EQ(path_key[10], 0u);
  EXPECT_EQ(quiet_history[5][5], 0);
  EXPECT_EQ(hash_move, 0u);
  EXPECT_EQ(root_moves[1999].move, 0u);
  EXPECT_EQ(search_flags.node_count, 0u);
  EXPECT_EQ(pos.lists.piece_material, 6880);
}

TEST(Board, GameAndEndgameStages) {
  struct Case {
    int32_t material;
    int game, endgame;
  };
  // The expected stages fit (6200 - material) / 484 and (3440 - material) / 208, rounded down and
  // held to 0..10: 3232 gives 2968 / 484 = 6 and 208 / 208 = 1.
  const Case cases[] = {
      {7000, 0, 0}, {6200, 0, 0}, {6199, 0, 0},   {5716, 1, 0},   {3441, 5, 0}, {3440, 5, 0},
      {3232, 6, 1}, {1361, 9, 9}, {1360, 10, 10}, {1359, 10, 10}, {0, 10, 10},
  };
  for (const Case& c : cases) {
    pos.lists.piece_material = c.material;
    EXPECT_EQ(game_stage(), c.game) << c.material;
    EXPECT_EQ(endgame_stage(), c.endgame) << c.material;
  }
}

}  // namespace
}  // namespace kerbo
