// The position object: loading, legal moves, playing moves, the repetition keys of a search,
// and the boards it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/board.h"
#include "support/front_end_fixture.h"
#include "xboard/coordinate_notation.h"
#include "xboard/xb_core_functions.h"

namespace kerbo {
namespace {

using testing::record_of;

class PositionObject : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::construct_front_end_once();
    xb_search_control_construct();
    xb_game_construct();
  }
};

int legal_count(const std::string& fen) {
  const XbPositionRecord r = record_of(fen);
  xb_position_load(&r);
  MoveCode moves[kXbMoveListSize];
  return xb_position_legal_moves(moves);
}

TEST_F(PositionObject, MateStalemateAndMoves) {
  EXPECT_EQ(legal_count("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w"), 20);
  // Mate by a defended queen, stalemate, and a mate by a lone rook.
  EXPECT_EQ(legal_count("7k/6Q1/6K1/8/8/8/8/8 b"), -1);
  EXPECT_EQ(legal_count("7k/8/6QK/8/8/8/8/8 b"), 0);
  EXPECT_EQ(legal_count("R5k1/5ppp/8/8/8/8/8/6K1 b"), -1);
  // The most moves a position can have fit the list.
  EXPECT_EQ(legal_count("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w"), 218);
}

TEST_F(PositionObject, PlaysOnlyLegalMovesAndStoresTheBoard) {
  const XbPositionRecord promotion = record_of("8/4P3/8/8/8/8/k7/4K3 w");
  xb_position_load(&promotion);
  EXPECT_EQ(xb_position_apply_move(xb_parse_move("e7e8")), 0);  // a pawn must say what it becomes
  EXPECT_EQ(std::string(xb_position_record()->board, 64), std::string(promotion.board, 64));
  EXPECT_EQ(xb_position_apply_move(xb_parse_move("e7e8n")), 1);
  EXPECT_EQ(xb_position_record()->board[60], 'N');
  EXPECT_EQ(xb_position_record()->side, BLACK);

  xb_position_load(nullptr);
  EXPECT_EQ(xb_position_apply_move(xb_parse_move("e2e5")), 0);
  EXPECT_EQ(xb_position_apply_move(xb_parse_move("e2e4")), 1);
  EXPECT_EQ(xb_position_apply_move(xb_parse_move("d7d5")), 1);
  EXPECT_EQ(xb_position_apply_move(xb_parse_move("e4e5")), 1);
  EXPECT_EQ(xb_position_apply_move(xb_parse_move("f7f5")), 1);
  const XbPositionRecord& r = *xb_position_record();
  EXPECT_EQ(r.ep_square, 45);  // f6: the e5 pawn may take
  EXPECT_EQ(r.fifty, 0);
  EXPECT_EQ(xb_position_apply_move(xb_parse_move("e5f6")), 1);
  EXPECT_EQ(r.board[37], ' ');  // the pawn taken en passant
  EXPECT_EQ(r.board[45], 'P');

  const XbPositionRecord castles = record_of("r3k2r/8/8/8/8/8/8/R3K2R b");
  xb_position_load(&castles);
  EXPECT_EQ(xb_position_apply_move(xb_parse_move("e8c8")), 1);
  EXPECT_EQ(r.board[58], 'k');
  EXPECT_EQ(r.board[59], 'r');
  EXPECT_EQ(r.castle[2] + r.castle[3], 0);
  EXPECT_EQ(r.castle[0] + r.castle[1], 2);
  EXPECT_EQ(r.has_castled[BLACK], 1);
  EXPECT_EQ(r.fifty, 1);
}

TEST_F(PositionObject, RepetitionKeysOfTheReversiblePart) {
  xb_position_load(nullptr);
  xb_game_set_start(xb_position_record());
  const char* moves[] = {"e2e4", "e7e5", "g1f3", "b8c6", "f3g1", "c6b8"};
  int keys[6];
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(xb_position_apply_move(xb_parse_move(moves[i])), 1);
    ASSERT_TRUE(xb_game_record_move(0, xb_parse_move(moves[i]), *xb_position_record(), 0, 0));
    const XbGameSegment segment = xb_game_reversible_segment();
    xb_control.depth_limit = 1;
    xb_position_search(&segment, 0);
    keys[i] = xb_position_repetition_key_count();
  }
  // After a pawn move only the position itself; then one more key per reversible ply.
  EXPECT_EQ(keys[0], 1);
  EXPECT_EQ(keys[1], 1);
  EXPECT_EQ(keys[2], 2);
  EXPECT_EQ(keys[5], 5);

  // A reversible part longer than the list: its latest positions only.
  for (int p = 0; p <= 700; ++p) {
    xb_game.records[p] = kXbStartRecord;
    xb_game.records[p].fifty = p + 1;
  }
  xb_game.current_ply = xb_game.working_ply = 700;
  const XbGameSegment segment = xb_game_reversible_segment();
  xb_position_load(&xb_game.records[700]);
  xb_position_search(&segment, 0);
  EXPECT_EQ(xb_position_repetition_key_count(), kXbRepetitionKeys);
  xb_control.depth_limit = 0;
}

// Two plies of this position cost millions of nodes (checks extended in the quiescence): a
// node limit ends its search at the first poll past the limit (every 4002 nodes), once the
// search has a move, however early the limit.
TEST_F(PositionObject, NodeLimitEndsASearchThatHasAMove) {
  const XbPositionRecord r = record_of("nrbqkbnr/rQKrbNR w");
  MoveCode legal[kXbMoveListSize];
  xb_position_load(&r);
  const int count = xb_position_legal_moves(legal);
  const struct { uint32_t limit, nodes; } cases[] = {{1, 4002}, {20000, 20010}};
  for (const auto& c : cases) {
    xb_position_reset_hash();
    xb_control.depth_limit = 2;
    xb_control.node_limit = c.limit;
    xb_position_load(&r);
    xb_position_search(nullptr, 0);
    EXPECT_EQ(xb_control.nodes, c.nodes) << c.limit;
    EXPECT_NE(std::find(legal, legal + count, xb_control.best_move), legal + count) << c.limit;
  }
}

// The check itself is the core's (tests/core/position_check_test.cpp); the object names
// kings side by side on their own.
TEST_F(PositionObject, FaultsOfBoards) {
  EXPECT_EQ(xb_position_fault(record_of("4k3/8/8/8/8/8/8/4K3 b")), nullptr);
  EXPECT_STREQ(xb_position_fault(record_of("4k3/8/8/8/8/8/8/3KK3 w")), "White needs exactly one king");
  EXPECT_STREQ(xb_position_fault(record_of("8/8/8/8/8/8/3k4/4K3 w")), "the kings stand side by side");
  EXPECT_STREQ(xb_position_fault(record_of("4k3/4R3/8/8/8/8/8/4K3 w")), "the side not to move is in check");
  // Seventeen men a side are read from the text, and refused before the core's lists.
  const XbPositionRecord* seventeen = xb_parse_board("rnbqkbnr/pppppppp/8/8/8/7P/PPPPPPPP/RNBQKBNR w");
  ASSERT_NE(seventeen, nullptr);
  EXPECT_STREQ(xb_position_fault(*seventeen), "more than 16 white men");
}

TEST_F(PositionObject, CoreFunctions) {
  const XbPositionRecord r = record_of("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w");
  xb_position_load(&r);
  EXPECT_EQ(xb_count_moved_pieces(pos.board), 0);
  EXPECT_EQ(xb_position_apply_move(xb_parse_move("g1f3")), 1);
  EXPECT_EQ(xb_position_apply_move(xb_parse_move("e7e5")), 1);
  EXPECT_EQ(xb_count_moved_pieces(pos.board), 2);
  EXPECT_EQ(xb_square_distance(0, 63), 7);
  EXPECT_EQ(xb_square_distance(27, 36), 1);
  EXPECT_EQ(pos.hash_key, compute_key(WHITE));
}

}  // namespace
}  // namespace kerbo
