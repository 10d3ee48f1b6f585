// The two-slot table as each UCI build from 5.13 holds it, and the search's view of it.
#include <gtest/gtest.h>

#include "core/search_table.h"
#include "core/transposition_table.h"

namespace kerbo {
namespace {

constexpr MoveCode kUntouched = 0xBEEF;

class TwoSlotFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(hash_table.hash_resize(1), 1);
    search_table_new_search();
  }
};

// Which probes hand out the move. Entries stored at ply 0: a lower bound 50 (move 0x111)
// and an exact 20 (0x222), both of draft 5, and an upper bound -50 (0x333) of draft 3.
// Up to 5.21 only an entry deep enough gives its move, a lower bound's only at ply 1.
TEST_F(TwoSlotFormTest, ProbeMoveRule) {
  search_table_store(1, 9, 0, 0, 5, 50, 0x111);
  search_table_store(2, 9, 20, 0, 5, 20, 0x222);
  search_table_store(3, 9, 0, 0, 3, -50, 0x333);
  struct Case {
    uint32_t key_lo;
    int32_t bound, ply, depth;
    int hit;
    MoveCode move_newer, move_older;
  };
  const Case cases[] = {
      {1, 10, 1, 6, 1, 0x111, 0x111},           // lower bound at ply 1
      {1, 10, 2, 7, 1, 0x111, 0},               // lower bound deeper in the tree
      {1, 50, 2, 7, 0, 0x111, 0},               // equal to the bound: no answer, same move rule
      {1, 10, 2, 8, 0, 0x111, kUntouched},      // one ply too shallow
      {1, 10, 1, 7, 0, 0x111, kUntouched},      // too shallow at ply 1
      {2, 0, 3, 8, 1, 0x222, 0x222},            // exact, just deep enough
      {2, 0, 3, 9, 0, 0x222, kUntouched},       // exact, too shallow
      {3, 0, 2, 5, 1, 0x333, 0x333},            // upper bound
      {4, 0, 0, 0, 0, kUntouched, kUntouched},  // key not held
  };
  for (const Case& c : cases) {
    int32_t value = 7777;
    MoveCode move = kUntouched;
    EXPECT_EQ(search_table_probe(c.key_lo, 9, c.bound, c.ply, c.depth, &value, &move), c.hit)
        << c.key_lo << " ply " << c.ply << " depth " << c.depth;
    EXPECT_EQ(move, kProbeMoveAfterDraftTest ? c.move_older : c.move_newer)
        << c.key_lo << " ply " << c.ply << " depth " << c.depth;
    if (!c.hit) {
      EXPECT_EQ(value, 7777);
    }
  }
  // The principal-variation walk reads the move whatever the draft and bound.
  EXPECT_EQ(search_table_best_move(1, 9), 0x111u);
  EXPECT_EQ(search_table_best_move(4, 9), 0u);
}

// Every search opens a new age and restarts the count of its slots; entries stay.
TEST_F(TwoSlotFormTest, NewSearchRaisesTheAgeAndKeepsEntries) {
  search_table_store(5, 9, 0, 0, 4, 0, 0x444);
  ASSERT_EQ(hash_table.used, 1u);
  const uint8_t age = hash_table.age;
  search_table_new_search();
  EXPECT_EQ(hash_table.age, age + 1);
  EXPECT_EQ(hash_table.used, 0u);
  int32_t value = 1;
  MoveCode move = 0;
  EXPECT_EQ(search_table_probe(5, 9, 0, 0, 4, &value, &move), 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(move, 0x444u);
  search_table_prefetch(5);  // only a hint: no effect to see, but it must not fault
  hash_table.hash_destroy();
  search_table_prefetch(5);
  EXPECT_EQ(search_table_best_move(5, 9), 0u);
}

}  // namespace
}  // namespace kerbo
