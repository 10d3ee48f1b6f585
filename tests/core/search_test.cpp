#include "core/search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/attack_maps.h"
#include "core/make_move.h"
#include "core/move_generation.h"
#include "core/root_search.h"
#include "core/search_flags.h"
#include "core/search_tables.h"
#include "core/transposition_table.h"
#include "support/core_hooks_stub.h"
#include "support/search_position.h"

namespace kerbo {
namespace {

using testing::fresh_table;
using testing::load_fen;
using testing::stub;
using testing::stub_reset;

// "position fen ..." and "go depth N", answered by the stand-in hooks.
testing::ThinkResult think(const char* fen, int depth, int multipv = 0, bool keep_table = false) {
  if (!keep_table) fresh_table();
  stub_reset(depth);
  testing::search_fen(fen, multipv);
  return {engine.engine_node_count(), stub.best_move, stub.score, stub.asked_depth};
}

const HashSlot* slot_of(HashKey key) {
  const HashBucket* bucket = hash_table.hash_bucket(static_cast<uint32_t>(key));
  for (const HashSlot& slot : bucket->slot)
    if (slot.key_lo == static_cast<uint32_t>(key) && slot.key_hi == static_cast<uint32_t>(key >> 32))
      return &slot;
  return nullptr;
}

std::vector<HashBucket> table_snapshot() {
  return std::vector<HashBucket>(hash_table.buckets, hash_table.buckets + hash_table.mask + 1);
}

// A quiet pawn position: no captures, promotions or checks for White.
constexpr const char* kQuietPawns = "4k3/pp6/8/8/8/8/PP6/4K3 w - - 0 1";

TEST(NodeSearch, TieColourDecidesTheStoredBound) {
  fresh_table();
  const int side = load_fen(kQuietPawns);
  MoveListEntry prev{0, 0};
  const int value = quiesce(side, 1, 1, root_moves, &prev, -29000, 2);
  struct Case {
    int tie_side;
    uint8_t stored;
  } cases[] = {
      {2, BOUND_EXACT},         // no tie colour: a value equal to the bound is exact
      {side, BOUND_EXACT},      // the tie colour to move: equal does not cut here, stored as found
      {1 - side, BOUND_UPPER},  // the other colour: stored against bound + 1
  };
  for (const Case& c : cases) {
    fresh_table();
    load_fen(kQuietPawns);
    ASSERT_EQ(quiesce(side, 1, 1, root_moves, &prev, value, c.tie_side), value);
    const HashSlot* slot = slot_of(pos.hash_key);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->bound, c.stored) << "tie side " << c.tie_side;
    EXPECT_EQ(slot->value, value);
  }
}

TEST(NodeSearch, NothingIsStoredAfterAStop) {
  fresh_table();
  const int side = load_fen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  MoveListEntry prev{0, 0};
  const std::vector<HashBucket> before = table_snapshot();
  search_flags.stop_flag = 1;
  EXPECT_EQ(search(side, 1, 6, root_moves, &prev, 0, 8, 0, 2, 0, 1), 0);
  EXPECT_EQ(quiesce(side, 1, 1, root_moves, &prev, 0, 2), 0);
  search_flags.stop_flag = 0;
  const std::vector<HashBucket> after = table_snapshot();
  EXPECT_EQ(std::memcmp(before.data(), after.data(), before.size() * sizeof(HashBucket)), 0);
}

TEST(NodeSearch, ListsNeverRunPastTheListArea) {
  EXPECT_TRUE(list_has_room(root_moves + kRootMovesSize - kMaxMovesPerPosition));
  EXPECT_FALSE(list_has_room(root_moves + kRootMovesSize - kMaxMovesPerPosition + 1));
  fresh_table();
  const char* fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
  const int side = load_fen(fen);
  MoveListEntry prev{0, 0};
  // A node whose list would start near the end returns its static value (no null move here).
  MoveListEntry* near_end = root_moves + kRootMovesSize - 8;
  attacks_valid[1] = 0;
  const int static_value = quiesce(side, 1, 1, near_end, &prev, -29000, 2);
  fresh_table();
  load_fen(fen);
  EXPECT_EQ(search(side, 1, 5, near_end, &prev, -29000, 8, 0, 2, 0, 0), static_value);
  // The principal-variation walk stops there too.
  const testing::ThinkResult r = think(fen, 4);
  load_fen(fen);
  MoveListEntry root[kMaxMovesPerPosition];
  generate_legal_moves(root, side, 0, root + kMaxMovesPerPosition);
  for (MoveListEntry& e : root)
    if (move_code(e.move) == r.best_move) {
      make_move(side, 0, &e);
      PvLine pv;
      last_pv_move = 0;  // no remembered reply to fill in
      extract_pv_from_hash(pv, near_end, 0, 1 - side, e.move);
      EXPECT_EQ(pv.moves[0], r.best_move);
      EXPECT_EQ(pv.moves[1], 0u);
      unmake_move(0);
      break;
    }
}

// The reply remembered behind a root move fills in a line that ends at that move, in any
// position; another root move replaces the memory.
TEST(NodeSearch, PonderMemoryFillsALineThatEndsAtItsRootMove) {
  const MoveCode e2e4 = make_move_word(12, 28);
  const MoveCode e7e5 = make_move_word(52, 36);
  auto line_after = [](const char* fen, MoveCode root_move) {
    fresh_table();  // nothing in the table: the line ends at its root move
    const int side = load_fen(fen);
    MoveListEntry root[kMaxMovesPerPosition];
    const int count = generate_legal_moves(root, side, 0, root + kMaxMovesPerPosition);
    PvLine pv{};
    for (int i = 0; i < count; ++i)
      if (move_code(root[i].move) == root_move) {
        make_move(side, 0, &root[i]);
        extract_pv_from_hash(pv, root + count, 0, 1 - side, root[i].move);
        unmake_move(0);
      }
    return pv;
  };
  const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  last_pv_move = e2e4;
  last_ponder_move = e7e5;
  PvLine pv = line_after(start, e2e4);
  EXPECT_EQ(pv.moves[0], e2e4);
  EXPECT_EQ(pv.moves[1], e7e5);
  EXPECT_EQ(pv.moves[2], 0u);
  // Another position with the same root move: the reply is still offered.
  pv = line_after("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", e2e4);
  EXPECT_EQ(pv.moves[1], e7e5);
  // Another root move: nothing to fill in, and it becomes the move remembered.
  pv = line_after(start, make_move_word(11, 27));
  EXPECT_EQ(pv.moves[1], 0u);
  EXPECT_EQ(last_pv_move, make_move_word(11, 27));
  EXPECT_EQ(last_ponder_move, 0u);
  last_pv_move = last_ponder_move = 0;
}

TEST(NodeSearch, RepetitionInTheTreeAndInTheGame) {
  load_fen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  pos.fifty = 6;
  const HashKey key = pos.hash_key;
  path_key[0] = key;
  EXPECT_EQ(is_repetition(4), 1);  // four plies back, inside the reversible window
  pos.fifty = 3;
  EXPECT_EQ(is_repetition(4), 0);  // an irreversible move came between
  pos.fifty = 6;
  path_key[0] = key ^ 2;
  const HashKey game[] = {key ^ 4, key};
  game_keys_begin = game;
  game_keys_end = game + 2;
  EXPECT_EQ(is_repetition(2), 1);  // once earlier in the game
  game_keys_end = game + 1;
  EXPECT_EQ(is_repetition(2), 0);
  game_keys_begin = game_keys_end = nullptr;
}

TEST(NodeSearch, MateThreatLeavesTheNodesMapsAlone) {
  struct Case {
    const char* fen;
    int expected;
  } cases[] = {
      {"3r2k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1", 1},   // Rd1 would mate on the back rank
      {"3r2k1/5ppp/8/8/8/7P/5PP1/6K1 w - - 0 1", 0},  // the king has h2
      {"4k3/8/8/8/8/8/5PPP/6K1 w - - 0 1", 0},        // no check at all
  };
  for (const Case& c : cases) {
    const int side = load_fen(c.fen);
    compute_attacks(WHITE, attack_maps[1][WHITE]);
    compute_attacks(BLACK, attack_maps[1][BLACK]);
    attacks_valid[1] = 1;
    AttackMap saved[2];
    std::memcpy(saved, attack_maps[1], sizeof saved);
    EXPECT_EQ(has_mate_threat(1, side), c.expected) << c.fen;
    EXPECT_EQ(std::memcmp(saved, attack_maps[1], sizeof saved), 0) << c.fen;
    EXPECT_EQ(attacks_valid[1], 1);
  }
}

TEST(RootSearch, ExtensionBudgetFallsFrom13To9ThenStaysAt8) {
  const int expected[] = {13, 12, 11, 10, 9, 8, 8, 8};
  for (int d = 1; d <= 8; ++d) EXPECT_EQ(root_extension_budget(d), expected[d - 1]) << d;
}

TEST(RootSearch, SingleLegalMoveStopsAfterIterationFive) {
  const char* fen = "k7/8/8/8/8/8/1r6/K7 w - - 0 1";  // only Kxb2
  EXPECT_EQ(think(fen, 20).depth, 5);
  fresh_table();
  stub_reset(0);
  stub.infinite = 1;
  load_fen(fen);
  engine.engine_think(nullptr, 0, 0);
  EXPECT_EQ(stub.asked_depth, 64);  // an infinite search runs to its ply limit
  stub.infinite = 0;
}

TEST(RootSearch, MateScoresKeepTheirDistanceThroughTheTable) {
  // Stored at ply 5 as found 9 plies from the root (4 from the node), read at ply 3: 7 from the root.
  fresh_table();
  const uint32_t lo = 0x1234, hi = 0x5678;
  hash_table.hash_store(lo, hi, kMateBase - 20, 5, 8, kMateBase - 9, 0);
  int32_t value = 0;
  MoveCode move = 0;
  EXPECT_EQ(hash_table.hash_probe(lo, hi, kMateBase - 20, 3, 6, &value, &move), 1);
  EXPECT_EQ(value, kMateBase - 7);

  // A mate in 3, searched again on the table the first search left.
  const char* fen = "r5k1/5Npp/8/8/2Q5/8/8/6K1 w - - 0 1";
  const testing::ThinkResult first = think(fen, 6);
  EXPECT_EQ(first.score, kMateBase - 5);
  EXPECT_EQ(first.best_move, testing::move_code_of("f7h6"));
  const testing::ThinkResult again = think(fen, 6, 0, true);
  EXPECT_EQ(again.score, first.score);
  EXPECT_EQ(again.best_move, first.best_move);
}

TEST(RootSearch, SameSearchSameNodesAndMove) {
  const char* fen = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8";
  const testing::ThinkResult a = think(fen, 5);
  const testing::ThinkResult b = think(fen, 5);
  EXPECT_EQ(a.nodes, b.nodes);
  EXPECT_EQ(a.best_move, b.best_move);
  EXPECT_GT(a.nodes, 1000u);
}

// DrawScore and Nullmove are stored as given; the search bounds only what would break it:
// a draw score in the mate band, a reduction out of the table's drafts or below 0.
TEST(Thinking, OptionValuesOutOfRangeLeaveTheSearchSound) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const struct {
    int32_t draw_score, expected;
  } draws[] = {{150, 150}, {-1000, -1000}, {29000, 20000}, {-29000, -20000}, {kMax, 20000}, {kMin, -20000}};
  for (const auto& d : draws) {
    engine.draw_score = d.draw_score;
    EXPECT_EQ(draw_value_at(0), d.expected);
    EXPECT_EQ(draw_value_at(1), -d.expected);
    // Bare kings: the draw, from the root's view, and never a mate.
    EXPECT_EQ(think("8/8/8/4k3/8/8/8/4K3 w - - 0 1", 3).score, d.expected) << d.draw_score;
  }
  engine.draw_score = 0;

  const struct {
    int32_t null_reduction, used;
  } reductions[] = {{3, 3}, {9, 9}, {kMax, kMaxPly}, {-3, 0}, {kMin, 0}};
  for (const auto& r : reductions) {
    engine.null_reduction = r.null_reduction;
    EXPECT_EQ(null_move_reduction(), r.used);
    const testing::ThinkResult result =
        think("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 5);
    EXPECT_EQ(result.depth, 6) << r.null_reduction;  // depth 5 completed
    EXPECT_NE(result.best_move, 0u) << r.null_reduction;
  }
  engine.null_reduction = 3;
}

}  // namespace
}  // namespace kerbo
