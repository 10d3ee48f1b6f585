#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/search_flags.h"
#include "core/transposition_table.h"

namespace kerbo {
namespace {

// A 1 KB table of 32 buckets: keys whose low words differ by 32 share a bucket.
class TranspositionTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(table.hash_resize(1), 1);
    table.hash_new_age();
  }
  const HashSlot& slot(uint32_t key_lo, int i) { return table.hash_bucket(key_lo)->slot[i]; }

  TranspositionTable table;
};

TEST_F(TranspositionTableTest, ResizeGivesThePowerOfTwoThatFits) {
  struct Case {
    int32_t kilobytes;
    uint32_t buckets;
  };
  for (const Case& c : {Case{1, 32}, Case{3, 64}, Case{3072, 65536}, Case{4096, 131072}}) {
    EXPECT_EQ(table.hash_resize(c.kilobytes), c.kilobytes);
    EXPECT_EQ(table.mask + 1, c.buckets) << c.kilobytes;
    EXPECT_EQ(table.age, 1);
  }
  // 0 (and nonsense below it) keeps the table.
  EXPECT_EQ(table.hash_resize(0), 0);
  EXPECT_EQ(table.hash_resize(-5), 0);
  EXPECT_EQ(table.mask + 1, 131072u);
}

TEST_F(TranspositionTableTest, ExactScoreRoundTripAndMoveOnEveryHit) {
  for (int32_t v : {0, 150, -150, 28000, -28000}) {
    table.hash_store(64, 7, v, 5, 9, v, 0x1234);
    int32_t value = 1;
    MoveCode move = 0;
    EXPECT_EQ(table.hash_probe(64, 7, 0, 3, 7, &value, &move), 1) << v;
    EXPECT_EQ(value, v);
    EXPECT_EQ(move, 0x1234u);
  }
  // A hit that is too shallow still hands out the move; a miss writes nothing.
  int32_t value = 99;
  MoveCode move = 0;
  EXPECT_EQ(table.hash_probe(64, 7, 0, 3, 8, &value, &move), 0);
  EXPECT_EQ(value, 99);
  EXPECT_EQ(move, 0x1234u);
  move = 5;
  EXPECT_EQ(table.hash_probe(64, 8, 0, 3, 0, &value, &move), 0);
  EXPECT_EQ(move, 5u);
}

TEST_F(TranspositionTableTest, MateScoresAreStoredFromTheNode) {
  // Mate found 9 plies from the root, stored at ply 5 as a lower bound.
  table.hash_store(1, 2, 29000, 5, 12, 29999 - 9, 0);
  EXPECT_EQ(slot(1, 0).value, 29999 - 4);
  EXPECT_EQ(slot(1, 0).bound, BOUND_LOWER);
  EXPECT_EQ(slot(1, 0).draft, 12 - 5 + 64);
  int32_t value = 0;
  MoveCode move = 0;
  // Read back at ply 3 it is a mate 7 plies from the root.
  EXPECT_EQ(table.hash_probe(1, 2, 29991, 3, 3 + 71, &value, &move), 1);
  EXPECT_EQ(value, 29999 - 7);
  EXPECT_EQ(table.hash_probe(1, 2, 29992, 3, 0, &value, &move), 0);  // not above the bound

  // Being mated, as an upper bound: the same shift the other way.
  table.hash_store(3, 2, -29000, 4, 6, -29999 + 10, 0);
  EXPECT_EQ(slot(3, 0).value, -29999 + 6);
  EXPECT_EQ(slot(3, 0).bound, BOUND_UPPER);
  EXPECT_EQ(slot(3, 0).draft, 6 - 4 + 64);
  EXPECT_EQ(table.hash_probe(3, 2, -29000, 2, 40, &value, &move), 1);
  EXPECT_EQ(value, -29999 + 8);

  // A winning mate that is only an upper bound gets no extra draft.
  table.hash_store(5, 2, 29999, 2, 8, 29999 - 5, 0);
  EXPECT_EQ(slot(5, 0).bound, BOUND_UPPER);
  EXPECT_EQ(slot(5, 0).draft, 6);
}

TEST_F(TranspositionTableTest, TiesDoNotDecide) {
  struct Case {
    int32_t stored_bound, value, probe_bound, probe_depth;
    int decides;
  };
  const Case cases[] = {
      {100, 150, 120, 10, 1},  // lower bound above the probe's bound
      {100, 150, 150, 10, 0},  // lower bound equal to it
      {200, 150, 180, 10, 1},  // upper bound below
      {200, 150, 150, 10, 0},  // upper bound equal
      {150, 150, 999, 10, 1},  // exact at exactly the stored draft
      {150, 150, 999, 11, 0},  // one ply deeper than stored
  };
  for (const Case& c : cases) {
    table.hash_store(9, 9, c.stored_bound, 2, 10, c.value, 0);
    int32_t value = 0;
    MoveCode move = 0;
    EXPECT_EQ(table.hash_probe(9, 9, c.probe_bound, 2, c.probe_depth, &value, &move), c.decides)
        << c.stored_bound << " " << c.probe_bound << " " << c.probe_depth;
  }
}

TEST_F(TranspositionTableTest, ReplacementKeepsTheDeeperEntry) {
  table.hash_store(10, 1, 0, 0, 8, 50, 11);  // draft 8 in slot 0
  table.hash_store(10, 1, 0, 0, 3, 60, 22);  // shallower, same key: slot 1
  EXPECT_EQ(slot(10, 0).draft, 8);
  EXPECT_EQ(slot(10, 0).move, 11);
  EXPECT_EQ(slot(10, 1).draft, 3);
  EXPECT_EQ(slot(10, 1).key_lo, 10u);
  EXPECT_EQ(table.hash_best_move(10, 1), 11u);  // probes see slot 0 first
  EXPECT_EQ(table.used, 2u);

  table.hash_store(42, 1, 0, 0, 2, 70, 33);  // other key, same bucket, shallower: slot 1
  EXPECT_EQ(slot(10, 1).key_lo, 42u);
  EXPECT_EQ(table.hash_best_move(42, 1), 33u);
  EXPECT_EQ(table.used, 2u);  // a current slot overwritten counts once

  table.hash_store(74, 1, 0, 0, 9, 80, 44);  // deeper: slot 0, which moves to slot 1
  EXPECT_EQ(slot(10, 0).key_lo, 74u);
  EXPECT_EQ(slot(10, 1).key_lo, 10u);
  EXPECT_EQ(table.used, 2u);

  table.hash_store(74, 1, 0, 0, 9, 81, 45);  // same key, equal draft: slot 0 in place
  EXPECT_EQ(slot(10, 0).value, 81);
  EXPECT_EQ(slot(10, 1).key_lo, 10u);
  EXPECT_EQ(table.used, 2u);
}

TEST_F(TranspositionTableTest, AnOlderSlotZeroAlwaysGivesWay) {
  table.hash_store(7, 1, 0, 0, 20, 50, 11);
  table.hash_new_age();
  EXPECT_EQ(table.used, 0u);
  table.hash_store(39, 1, 0, 0, 1, 60, 22);  // shallower, but slot 0 is of the last search
  EXPECT_EQ(slot(7, 0).key_lo, 39u);
  EXPECT_EQ(slot(7, 1).key_lo, 7u);
  EXPECT_EQ(slot(7, 1).age, table.age - 1);
  EXPECT_EQ(table.used, 1u);  // the pushed slot keeps its old age
  int32_t value = 0;
  MoveCode move = 0;
  EXPECT_EQ(table.hash_probe(7, 1, 0, 0, 20, &value, &move), 1);  // age is no test for probes
  EXPECT_EQ(value, 50);

  // Copying a current slot 0 over an old slot 1 adds one.
  table.hash_store(71, 1, 0, 0, 5, 70, 33);
  EXPECT_EQ(slot(7, 1).key_lo, 39u);
  EXPECT_EQ(table.used, 2u);
}

TEST_F(TranspositionTableTest, UsedFollowsTheAgesOfBothSlots) {
  // An old slot 0 copied over a current slot 1 takes one away; writing slot 0 adds it back.
  HashBucket* bucket = table.hash_bucket(3);
  bucket->slot[0] = HashSlot{3, 1, 10, 0, BOUND_EXACT, static_cast<uint8_t>(table.age - 1), 4};
  bucket->slot[1] = HashSlot{35, 1, 10, 0, BOUND_EXACT, table.age, 4};
  table.used = 1;
  table.hash_store(67, 1, 0, 0, 1, 5, 9);
  EXPECT_EQ(slot(3, 0).key_lo, 67u);
  EXPECT_EQ(slot(3, 1).key_lo, 3u);
  EXPECT_EQ(table.used, 1u);
  // Rewriting a current slot, or a shallower store beside it, counts each slot once.
  table.hash_store(67, 1, 0, 0, 1, 6, 9);
  EXPECT_EQ(table.used, 1u);
  table.hash_store(99, 1, 0, 0, 0, 6, 9);
  EXPECT_EQ(slot(3, 1).key_lo, 99u);
  EXPECT_EQ(table.used, 2u);
}

TEST_F(TranspositionTableTest, AgeWrapsFrom255To1AndClearRestartsIt) {
  table.age = 254;
  table.hash_new_age();
  EXPECT_EQ(table.age, 255);
  table.hash_new_age();
  EXPECT_EQ(table.age, 1);
  table.hash_store(1, 1, 0, 0, 1, 1, 1);
  table.used = 17;
  EXPECT_EQ(table.hash_clear(), 1);
  EXPECT_EQ(table.age, 1);
  EXPECT_EQ(table.used, 17u);  // only a new search resets it
  EXPECT_EQ(table.hash_best_move(1, 1), 0u);
}

TEST(TranspositionTableNoTable, NothingIsStoredOrFound) {
  TranspositionTable table;
  table.hash_store(1, 1, 0, 0, 5, 10, 3);
  int32_t value = 0;
  MoveCode move = 0;
  EXPECT_EQ(table.hash_probe(1, 1, 0, 0, 0, &value, &move), 0);
  EXPECT_EQ(table.hash_best_move(1, 1), 0u);
  EXPECT_EQ(table.hash_clear(), 0);
  EXPECT_EQ(table.hash_resize(0), -1);
  EXPECT_EQ(table.hash_bucket(1), nullptr);
}

TEST(EngineHash, HashfullCountsSlotsPer500Buckets) {
  ASSERT_EQ(engine.engine_set_hash_size(4096), 4096);
  hash_table.used = 2621;
  EXPECT_EQ(engine.engine_hashfull(), 10u);
  ASSERT_EQ(engine.engine_set_hash_size(16), 16);  // 512 buckets
  hash_table.used = 2;
  EXPECT_EQ(engine.engine_hashfull(), 2u);
  ASSERT_EQ(engine.engine_set_hash_size(15), 15);  // 256 buckets: too small to report
  hash_table.used = 400;
  EXPECT_EQ(engine.engine_hashfull(), 0u);
}

TEST(EngineHash, ClearEmptiesTheTable) {
  ASSERT_EQ(engine.engine_set_hash_size(64), 64);
  hash_table.hash_store(5, 6, 0, 0, 3, 10, 77);
  EXPECT_EQ(hash_table.hash_best_move(5, 6), 77u);
  engine.engine_clear_hash();
  EXPECT_EQ(hash_table.hash_best_move(5, 6), 0u);
}

TEST(EngineFacade, StopFlagAndNodeCount) {
  engine.engine_stop();
  EXPECT_EQ(search_flags.stop_flag, 1u);
  engine.engine_clear_stop();
  EXPECT_EQ(search_flags.stop_flag, 0u);
  search_flags.node_count = 5000000000ull;
  EXPECT_EQ(engine.engine_node_count(), 5000000000ull);
}

}  // namespace
}  // namespace kerbo
