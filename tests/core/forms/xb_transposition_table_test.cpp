// The table block of the xboard and first builds, in each program's slot form.
#include <gtest/gtest.h>

#include <cstring>

#include "core/search_table.h"
#include "support/core_hooks_stub.h"
#include "core/forms/xb_transposition_table.h"

namespace kerbo {
namespace {

constexpr MoveCode kUntouched = 0xBEEF;
constexpr uint32_t kSlotsPerMegabyte = 65536;

bool all_zero(const XbTranspositionTable& t) {
  const auto* p = reinterpret_cast<const unsigned char*>(t.slots);
  for (uint32_t i = 0; i < t.bytes; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

class XbTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::stub.log_lines.clear();
    ASSERT_EQ(table.xb_hash_reset(1), 1);
  }
  int probe(uint32_t key_lo, uint32_t key_hi, int32_t bound, int32_t ply, int32_t depth) {
    value = 7777;
    move = kUntouched;
    return table.xb_hash_probe(key_lo, key_hi, bound, ply, depth, &value, &move);
  }

  XbTranspositionTable table;
  int32_t value = 0;
  MoveCode move = 0;
};

TEST_F(XbTableTest, ResetSizes) {
  struct Case {
    int32_t megabytes;
    int answer;
    uint32_t count;
    const char* line;
  };
  const Case cases[] = {
      {0, 0, 0, "Reset HashTable 0Mo"},
      {1, 1, kSlotsPerMegabyte, "Reset HashTable 1Mo"},
      {256, 1, 256 * kSlotsPerMegabyte, "Reset HashTable 256Mo"},
      {257, 0, 0, "Reset HashTable 257Mo"},
      {-1, 0, 0, "Reset HashTable -1Mo"},
  };
  for (const Case& c : cases) {
    testing::stub.log_lines.clear();
    EXPECT_EQ(table.xb_hash_reset(c.megabytes), c.answer) << c.megabytes;
    EXPECT_EQ(table.slots != nullptr, c.answer == 1) << c.megabytes;
    if (c.answer) {
      EXPECT_EQ(table.count, c.count);
      EXPECT_EQ(table.xb_hash_entry(c.count + 5), table.slots + 5);  // a remainder, not a mask
    } else {
      EXPECT_EQ(table.xb_hash_entry(5), nullptr);
    }
    const std::vector<std::string> expected =
        kXbResetIsLogged ? std::vector<std::string>{c.line} : std::vector<std::string>{};
    EXPECT_EQ(testing::stub.log_lines, expected);
  }
  // The remainder also spreads the keys of a table whose count is no power of two.
  ASSERT_EQ(table.xb_hash_reset(3), 1);
  EXPECT_EQ(table.xb_hash_entry(0xFFFFFFFFu), table.slots + 0xFFFFFFFFu % (3 * kSlotsPerMegabyte));

  // Without a table nothing is stored or found.
  table.xb_hash_reset(0);
  table.hash_store_512(1, 9, 0, 0, 4, 0, 0x111);
  EXPECT_EQ(probe(1, 9, 0, 0, 0), 0);
  EXPECT_EQ(table.xb_hash_best_move(1, 9), 0u);
}

// A reset of the same size keeps the block; the new generation alone hides what it holds
// (before 4.23, with no generation, every reset clears the block).
TEST_F(XbTableTest, SameSizeResetHidesEntries) {
  table.hash_store_512(3, 9, 20, 0, 5, 20, 0x333);
  ASSERT_EQ(probe(3, 9, 0, 0, 5), 1);
  const XbSlot* block = table.slots;
  ASSERT_EQ(table.xb_hash_reset(1), 1);
  EXPECT_EQ(table.slots, block);
  EXPECT_EQ(probe(3, 9, 0, 0, 5), 0);
  EXPECT_EQ(table.xb_hash_entry(3)->value, kXbTableHasGeneration ? 20 : 0);
  EXPECT_EQ(all_zero(table), !kXbTableHasGeneration);
}

// Resets 2 to 256 leave the block alone; the 257th, with the generation back at 0, clears it.
TEST_F(XbTableTest, EveryTwoHundredFiftySixthResetClears) {
  if (!kXbTableHasGeneration) GTEST_SKIP() << "no generation: every reset clears";
  table.hash_store_512(3, 9, 20, 0, 5, 20, 0x333);
  for (int reset = 2; reset <= 256; ++reset) ASSERT_EQ(table.xb_hash_reset(1), 1);
  EXPECT_EQ(table.generation, 0);
  EXPECT_EQ(table.xb_hash_entry(3)->value, 20);
  ASSERT_EQ(table.xb_hash_reset(1), 1);
  EXPECT_EQ(table.generation, 1);
  EXPECT_TRUE(all_zero(table));
}

// A block obtained anew is cleared whatever the generation, so stale memory never reads as
// entries. The sizes go back and forth so that the allocator may hand back used memory.
TEST_F(XbTableTest, NewBlockIsClearedWhateverTheGeneration) {
  for (int32_t megabytes : {2, 1, 2, 1, 2}) {
    std::memset(static_cast<void*>(table.slots), 0xAB, table.bytes);
    ASSERT_EQ(table.xb_hash_reset(megabytes), 1);
    if (kXbTableHasGeneration) {
      EXPECT_NE(table.generation, 0);
    }
    EXPECT_TRUE(all_zero(table)) << megabytes;
  }
}

// Entries stored at ply 0: draft = depth. Before 5.00 the store keeps no move for a lower
// bound; from 5.00 the probe gives a lower bound's move only at ply 1.
TEST_F(XbTableTest, ProbeCases) {
  table.hash_store_512(1, 9, 0, 0, 5, 50, 0x111);     // lower bound 50
  table.hash_store_512(2, 9, 0, 0, 5, -50, 0x222);    // upper bound -50
  table.hash_store_512(3, 9, 20, 0, 5, 20, 0x333);    // exact 20
  table.hash_store_512(4, 9, 0, 0, 1, 28001, 0x444);  // shallow mate scores
  table.hash_store_512(5, 9, 0, 0, 1, -28001, 0x555);
  table.hash_store_512(6, 9, 0, 0, 1, 28000, 0x666);
  struct Case {
    uint32_t key_lo;
    int32_t bound, ply, depth;
    int hit;
    MoveCode move_from_500, move_before_500;
  };
  const Case cases[] = {
      {1, 49, 1, 6, 1, 0x111, 0},
      {1, 49, 2, 7, 1, 0, 0},
      {1, 50, 1, 6, 0, 0x111, 0},                // equal to the bound: no answer
      {1, 49, 1, 7, 0, kUntouched, kUntouched},  // too shallow
      {2, -49, 3, 8, 1, 0x222, 0x222},
      {2, -50, 3, 8, 0, 0x222, 0x222},
      {3, 99, 2, 7, 1, 0x333, 0x333},
      {4, 0, 1, 40, 1, 0x444, 0},  // a mate answers at any draft
      {4, 0, 2, 40, 1, 0, 0},
      {5, 0, 2, 40, 1, 0x555, 0x555},
      {6, 0, 1, 40, 0, kUntouched, kUntouched},  // 28000 is no mate score
      {7, 0, 0, 0, 0, kUntouched, kUntouched},   // never stored
  };
  for (const Case& c : cases) {
    EXPECT_EQ(probe(c.key_lo, 9, c.bound, c.ply, c.depth), c.hit) << c.key_lo << " ply " << c.ply;
    EXPECT_EQ(move, kXbProbeHidesLowerBoundMove ? c.move_from_500 : c.move_before_500)
        << c.key_lo << " ply " << c.ply;
    if (!c.hit) {
      EXPECT_EQ(value, 7777);
    }
  }
  EXPECT_EQ(probe(4, 9, 0, 1, 40), 1);
  EXPECT_EQ(value, 28001);
}

// A deeper entry of the same key and generation stays; another key or generation is replaced.
TEST_F(XbTableTest, StoreKeepsADeeperEntryOfTheSameKeyAndGeneration) {
  table.hash_store_512(5, 9, 0, 0, 6, 10, 0x111);
  table.hash_store_512(5, 9, 0, 2, 6, 20, 0x222);
  EXPECT_EQ(probe(5, 9, 0, 0, 6), 1);
  EXPECT_EQ(value, 10);
  table.hash_store_512(5, 8, 0, 2, 6, 30, 0x333);  // other high word
  EXPECT_EQ(probe(5, 8, 0, 0, 4), 1);
  EXPECT_EQ(value, 30);
  table.xb_hash_reset(1);
  table.hash_store_512(5, 8, 0, 2, 3, 40, 0x444);
  EXPECT_EQ(probe(5, 8, 0, 0, 1), 1);
  EXPECT_EQ(value, 40);
}

// Before 5.00 a slot holds only the key's high word: another key of the same slot and high
// word is taken for it.
TEST_F(XbTableTest, SlotKeyCheck) {
  table.hash_store_512(7, 9, 0, 0, 3, 0, 0x777);
  EXPECT_EQ(probe(7 + kSlotsPerMegabyte, 9, 0, 0, 3), kXbSlotHoldsBothKeyWords ? 0 : 1);
  EXPECT_EQ(probe(7, 8, 0, 0, 3), 0);
  EXPECT_EQ(table.xb_hash_best_move(7 + kSlotsPerMegabyte, 9), kXbSlotHoldsBothKeyWords ? 0u : 0x777u);
}

TEST(XbSearchTableTest, SearchReachesTheGlobalTable) {
  ASSERT_EQ(xb_hash_table.xb_hash_reset(1), 1);
  search_table_new_search();
  search_table_prefetch(11);
  search_table_store(11, 9, 0, 0, 1, -30, 0x345);  // a shallow upper bound
  int32_t value = 0;
  MoveCode move = 0;
  EXPECT_EQ(search_table_probe(11, 9, 0, 0, 1, &value, &move), 1);
  EXPECT_EQ(value, -30);
  EXPECT_EQ(move, 0x345u);
  search_table_new_search();  // the front end's reset, not the search, hides entries
  EXPECT_EQ(search_table_best_move(11, 9), 0x345u);
  xb_hash_table.xb_hash_reset(1);
  EXPECT_EQ(search_table_best_move(11, 9), 0u);
}

}  // namespace
}  // namespace kerbo
