// The single-slot table of 5.10 to 5.12 and the search's view of it.
#include <gtest/gtest.h>

#include "core/search_table.h"
#include "core/forms/single_slot_table.h"

namespace kerbo {
namespace {

constexpr MoveCode kUntouched = 0xBEEF;

// 1 KB: 64 slots, so keys whose low words differ by 64 share a slot.
class SingleSlotTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(table.hash_resize_512(1), 1); }
  int probe(uint32_t key_lo, int32_t bound, int32_t ply, int32_t depth) {
    value = 7777;
    move = kUntouched;
    return table.hash_probe_512(key_lo, 9, bound, ply, depth, &value, &move);
  }

  SingleSlotTable& table = single_slot_table;
  int32_t value = 0;
  MoveCode move = 0;
};

TEST_F(SingleSlotTableTest, ResizeGivesThePowerOfTwoThatFitsAndRestartsTheAge) {
  struct Case {
    int32_t kilobytes;
    uint32_t slots;
  };
  for (const Case& c : {Case{1, 64}, Case{3, 128}, Case{4096, 262144}}) {
    table.hash_new_age_512();
    EXPECT_EQ(table.hash_resize_512(c.kilobytes), c.kilobytes);
    EXPECT_EQ(table.mask + 1, c.slots) << c.kilobytes;
    EXPECT_EQ(table.age, 1);
  }
  table.hash_new_age_512();
  EXPECT_EQ(table.hash_resize_512(0), 0);  // keeps the table, restarts the age
  EXPECT_EQ(table.mask + 1, 262144u);
  EXPECT_EQ(table.age, 1);
}

// Stored at ply 0, so the draft is the depth.
TEST_F(SingleSlotTableTest, StoreKeepsOnlyADeeperEntryOfTheSameKeyAndAge) {
  table.hash_store_512(5, 9, 0, 0, 6, 10, 0x111);
  table.hash_store_512(5, 9, 0, 2, 6, 20, 0x222);  // shallower: kept out
  EXPECT_EQ(probe(5, 0, 0, 6), 1);
  EXPECT_EQ(value, 10);
  table.hash_store_512(5, 9, 0, 0, 6, 30, 0x333);  // as deep: replaces
  EXPECT_EQ(probe(5, 0, 0, 6), 1);
  EXPECT_EQ(value, 30);

  table.hash_store_512(5 + 64, 9, 0, 0, 1, 40, 0x444);  // another key in the slot
  EXPECT_EQ(probe(5, 0, 0, 0), 0);
  EXPECT_EQ(probe(5 + 64, 0, 0, 1), 1);
  EXPECT_EQ(value, 40);
  table.hash_store_512(5 + 64, 8, 0, 0, 0, 50, 0x555);  // same low word, other high word
  EXPECT_EQ(probe(5 + 64, 0, 0, 0), 0);

  table.hash_store_512(6, 9, 0, 0, 8, 60, 0x666);
  table.hash_new_age_512();
  table.hash_store_512(6, 9, 0, 0, 2, 70, 0x777);  // earlier age: replaced
  EXPECT_EQ(probe(6, 0, 0, 2), 1);
  EXPECT_EQ(value, 70);
  EXPECT_EQ(table.hash_slot(6)->age, table.age);
}

TEST_F(SingleSlotTableTest, ProbeCases) {
  table.hash_store_512(1, 9, 0, 0, 5, 50, 0x111);     // lower bound 50
  table.hash_store_512(2, 9, 0, 0, 5, -50, 0x222);    // upper bound -50
  table.hash_store_512(3, 9, 20, 0, 5, 20, 0x333);    // exact 20
  table.hash_store_512(4, 9, 0, 0, 1, 28001, 0x444);  // mate scores, shallow
  table.hash_store_512(5, 9, 0, 0, 1, -28001, 0x555);
  table.hash_store_512(6, 9, 0, 0, 1, 28000, 0x666);
  table.hash_store_512(7, 9, 0, 0, 1, -28000, 0x777);
  struct Case {
    uint32_t key_lo;
    int32_t bound, ply, depth;
    int hit;
    MoveCode move;
  };
  const Case cases[] = {
      {1, 49, 1, 6, 1, 0x111},                                     // above the bound, at ply 1: the move too
      {1, 49, 2, 7, 1, 0},                                         // elsewhere a lower bound gives no move
      {1, 50, 1, 6, 0, 0x111},                                     // equal to the bound: no answer
      {1, 49, 1, 7, 0, kUntouched},                                // too shallow
      {2, -49, 3, 8, 1, 0x222},                                    // upper bound below the bound
      {2, -50, 3, 8, 0, 0x222},     {3, 99, 2, 7, 1, 0x333},       // exact, whatever the bound
      {4, 0, 0, 40, 1, 0},                                         // a mate answers at any draft
      {5, 0, 1, 40, 1, 0x555},      {6, 0, 1, 40, 0, kUntouched},  // 28000 is no mate score
      {7, 0, 1, 40, 0, kUntouched}, {8, 0, 0, 0, 0, kUntouched},   // never stored
  };
  for (const Case& c : cases) {
    EXPECT_EQ(probe(c.key_lo, c.bound, c.ply, c.depth), c.hit) << c.key_lo << " ply " << c.ply;
    EXPECT_EQ(move, c.move) << c.key_lo << " ply " << c.ply;
    if (!c.hit) {
      EXPECT_EQ(value, 7777);
    }
  }
  EXPECT_EQ(probe(4, 0, 0, 40), 1);
  EXPECT_EQ(value, 28001);
}

// Entries serve the next searches until the age moves; then the memory still holds
// them but nothing is found.
TEST_F(SingleSlotTableTest, EntriesLiveUntilTheAgeMoves) {
  search_table_store(3, 9, 0, 0, 4, 0, 0x123);
  search_table_new_search();
  EXPECT_EQ(search_table_probe(3, 9, 0, 0, 4, &value, &move), 1);
  EXPECT_EQ(search_table_best_move(3, 9), 0x123u);

  table.hash_new_age_512();
  EXPECT_EQ(search_table_probe(3, 9, 0, 0, 4, &value, &move), 0);
  EXPECT_EQ(search_table_best_move(3, 9), 0u);
  EXPECT_EQ(table.hash_slot(3)->move, 0x123u);

  for (int i = 0; i < 254; ++i) table.hash_new_age_512();
  EXPECT_EQ(table.age, 1);  // 255 is followed by 1: the first age counts again
  EXPECT_EQ(search_table_best_move(3, 9), 0x123u);
}

TEST_F(SingleSlotTableTest, BestMoveIgnoresDraftAndBound) {
  search_table_store(2, 9, 0, 0, 1, 50, 0x321);  // shallow lower bound
  EXPECT_EQ(search_table_best_move(2, 9), 0x321u);
  EXPECT_EQ(search_table_best_move(2, 8), 0u);
  search_table_prefetch(2);
}

TEST_F(SingleSlotTableTest, NoTableFindsNothing) {
  SingleSlotTable none;
  none.hash_store_512(1, 9, 0, 0, 4, 0, 0x111);
  EXPECT_EQ(none.hash_probe_512(1, 9, 0, 0, 0, &value, &move), 0);
  EXPECT_EQ(none.hash_best_move_512(1, 9), 0u);
  EXPECT_EQ(none.hash_resize_512(0), -1);
  EXPECT_EQ(none.age, 1);
}

}  // namespace
}  // namespace kerbo
