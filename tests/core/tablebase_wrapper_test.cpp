#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/tablebase_wrapper.h"
#include "support/by_build.h"
#include "support/tablebase_position.h"
#include "tbkit/tablebase_kit.h"

namespace {

using namespace kerbo;
using kerbo::testing::by_build;
using kerbo::testing::place_men;

// A scripted access kit: answers what the test sets, records what the wrapper asks, and
// checks that no block the kit holds is ever freed.
struct ScriptedKit {
  int32_t men = 0;
  bool allocation_fails = false;
  std::size_t refuse_below = 32;
  int32_t found_class = 0;
  int32_t stored_value = 0;            // on the kit's scale; the byte form reads it as its byte
  std::optional<int32_t> stored_byte;  // a byte of the table itself instead
  uint32_t index_answer = 0;

  void* held = nullptr;  // the block the kit uses as its cache
  std::set<void*> live;
  std::size_t most_live = 0;  // the most blocks held at once
  std::vector<std::string> calls;
  std::size_t cache_bytes = 0;
  bool freed_held_block = false;
  std::size_t buffer_bytes = 0;  // what the kit reports after its init

  uint32_t counts[10] = {};
  const uint32_t* first = nullptr;
  const uint32_t* second = nullptr;
  Square ep = -1;
  int32_t invert = -1;
  int32_t probed_class = 0, probed_side = -1;
  uint32_t probed_index = 0;

  tbkit::TablebaseClass classes[tbkit::kClassCount] = {};
};

ScriptedKit* kit = nullptr;

uint32_t recording_index(const uint32_t* first, const uint32_t* second, Square ep, int32_t inv) {
  kit->first = first;
  kit->second = second;
  kit->ep = ep;
  kit->invert = inv;
  return kit->index_answer;
}

void record_probe(int32_t c, int32_t side, uint32_t index) {
  kit->probed_class = c;
  kit->probed_side = side;
  kit->probed_index = index;
}

// The byte a table stores for a value on the kit's scale (127: none).
int32_t byte_of(int32_t value) {
  if (value == tbkit::kNoValue) return 127;
  if (value == 0) return 0;
  return value > 0 ? value - 32640 : value + 32640;
}

const TablebaseServices kScripted = {
    .init =
        [](const char* path) {
          kit->calls.push_back(std::string("init ") + path);
          return kit->men;
        },
    .buffer_bytes = [] { return kit->buffer_bytes; },
    .cache_bytes = nullptr,
    .set_cache = [](void* block, std::size_t bytes) -> int32_t {
      kit->calls.push_back("set_cache");
      kit->cache_bytes = bytes;
      kit->held = nullptr;
      if (block == nullptr || bytes < kit->refuse_below) return 0;
      kit->held = block;
      return 1;
    },
    .find_class =
        [](const uint32_t counts[10]) {
          for (int i = 0; i < 10; ++i) kit->counts[i] = counts[i];
          return kit->found_class;
        },
    .probe =
        [](int32_t c, int32_t side, uint32_t index) {
          record_probe(c, side, index);
          return kit->stored_value;
        },
    .probe_byte =
        [](int32_t c, int32_t side, uint32_t index) {
          record_probe(c, side, index);
          return kit->stored_byte ? *kit->stored_byte : byte_of(kit->stored_value);
        },
    .classes = nullptr,  // set per test: the scripted class table
    .allocate = [](std::size_t bytes) -> void* {
      kit->calls.push_back("allocate " + std::to_string(bytes));
      if (kit->allocation_fails) return nullptr;
      void* block = std::malloc(bytes == 0 ? 1 : bytes);
      kit->live.insert(block);
      kit->most_live = std::max(kit->most_live, kit->live.size());
      return block;
    },
    .release =
        [](void* block) {
          kit->calls.push_back("release");
          if (block == kit->held) kit->freed_held_block = true;
          kit->live.erase(block);
          std::free(block);
        },
};

class TablebaseGlue : public ::testing::Test {
 protected:
  void SetUp() override {
    kit = &script_;
    services_ = kScripted;
    services_.classes = script_.classes;
    tablebase_services = &services_;
    for (auto& entry : script_.classes) {
      entry.index[0] = entry.index[1] = recording_index;
    }
  }
  void TearDown() override {
    tablebase_services = &kit_services;
    kit = nullptr;
  }
  // King and two pawns against king and pawn: White Ke1, Pc3, Pd3; Black Kd6, Pd5.
  static void place_kppkp() {
    place_men({{4, KING, WHITE}, {18, PAWN, WHITE}, {19, PAWN, WHITE}, {43, KING, BLACK}, {35, PAWN, BLACK}});
  }
  // The kit holds either nothing or the wrapper's own, still allocated, block.
  void expect_sound(const TablebaseWrapper& w) {
    EXPECT_FALSE(script_.freed_held_block);
    if (script_.held != nullptr) {
      EXPECT_TRUE(script_.live.count(script_.held));
    }
    if (w.cache != nullptr) {
      EXPECT_TRUE(script_.live.count(w.cache));
    }
  }
  ScriptedKit script_;
  TablebaseServices services_{};
};

TEST_F(TablebaseGlue, InitSwitchesTablebasesOnAndOffWithoutFreeingTheKitsBlock) {
  struct Step {
    const char* path;  // null: only the cache size changes
    int32_t mb;
    int32_t men;  // what the kit's init finds
    bool allocation_fails;
    int32_t pieces;  // expected afterwards
    bool has_cache;
    bool kit_holds_cache;
  } steps[] = {
      {nullptr, 8, 5, false, 0, false, false},  // off: nothing happens
      {"d1", 4, 5, false, 5, true, true},
      {nullptr, 16, 0, false, 5, true, true},  // new block replaces the old one
      {"empty", 4, 0, false, 0, true, true},   // no tables: the block stays
      {nullptr, 8, 4, false, 0, true, true},   // off: nothing happens
      {"d2", 4, 4, false, 4, true, true},
      {nullptr, 32, 4, true, 0, false, false},  // no block: off, the old one already gone
      {"d3", 4, 3, false, 3, true, true},
      {nullptr, 0, 3, false, 0, false, false},  // a block of 0 bytes is refused
      {"d4", -1, 3, false, 0, false, false},    // no size to be had
      {"d5", 1, 5, false, 5, true, true},
  };
  std::optional<TablebaseWrapper> holder(std::in_place);
  TablebaseWrapper& w = *holder;
  EXPECT_EQ(w.pieces, 0);
  EXPECT_EQ(w.cache, nullptr);
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.path ? s.path : "(null)") + " " + std::to_string(s.mb));
    script_.men = s.men;
    script_.allocation_fails = s.allocation_fails;
    w.tablebase_init(s.path, s.mb);
    EXPECT_EQ(w.pieces, s.pieces);
    EXPECT_EQ(w.cache != nullptr, s.has_cache);
    EXPECT_EQ(script_.held != nullptr, s.kit_holds_cache);
    if (s.kit_holds_cache && s.pieces > 0) {
      EXPECT_EQ(script_.held, w.cache);
    }
    expect_sound(w);
  }
  EXPECT_EQ(script_.cache_bytes, std::size_t{1} << 20);
  holder.reset();
  EXPECT_TRUE(script_.live.empty());
  EXPECT_FALSE(script_.freed_held_block);
}

// The kit lets go of the old cache and it is freed before a new one is asked for, so that a
// change of path or size needs room for one cache, never two.
TEST_F(TablebaseGlue, TheOldCacheGoesBeforeANewOneIsAskedFor) {
  TablebaseWrapper w;
  script_.men = 4;
  w.tablebase_init("d", 2);
  script_.calls.clear();
  w.tablebase_init(nullptr, 3);
  std::vector<std::string> expected = {"set_cache", "release", "allocate 3145728", "set_cache"};
  EXPECT_EQ(script_.calls, expected);
  script_.calls.clear();
  w.tablebase_init("d2", 3);  // a new path: a new cache the same way
  expected = {"init d2", "set_cache", "release", "allocate 3145728", "set_cache"};
  EXPECT_EQ(script_.calls, expected);
  EXPECT_EQ(script_.held, w.cache);
  script_.calls.clear();
  w.tablebase_init(nullptr, 0);  // refused: the new block goes too, the kit holds none
  expected = {"set_cache", "release", "allocate 0", "set_cache", "release"};
  EXPECT_EQ(script_.calls, expected);
  EXPECT_EQ(w.pieces, 0);
  EXPECT_EQ(w.cache, nullptr);
  expect_sound(w);
  script_.calls.clear();
  w.tablebase_init(nullptr, 4);
  EXPECT_TRUE(script_.calls.empty());
  EXPECT_EQ(script_.most_live, 1u);
}

// The builds before 5.17 set up a cache with every path: of the kit's byte count, or of
// the cache option's size. The old block goes once the kit has the new one (no leak).
TEST_F(TablebaseGlue, EachPathBringsItsOwnCacheAndFreesTheOld) {
  struct Step {
    const char* path;
    int32_t mb;  // 0: the kit's byte count
    int32_t men;
    std::size_t buffer_bytes;  // the kit's count after its init
    bool allocation_fails;
    std::size_t refuse_below;
    int32_t pieces;          // expected afterwards
    std::size_t held_bytes;  // size of the block the kit holds, 0 for none
  } steps[] = {
      {"d1", 0, 4, 5000, false, 32, 4, 5000},
      {"d1", 0, 4, 5000, false, 32, 4, 5000},      // the same path again: a fresh block
      {"d2", 2, 5, 5000, false, 32, 5, 2u << 20},  // the option's size wins over the count
      {"empty", 0, 0, 0, false, 32, 0, 2u << 20},  // no count: the block stays with the kit
      {"d3", 0, 3, 8000, true, 32, 3, 2u << 20},   // no memory: the kit keeps the old one
      {"d4", 0, 3, 16, false, 32, 0, 0},           // refused: no cache at all
      {"d5", 1, 4, 0, false, 32, 4, 1u << 20},
  };
  std::optional<TablebaseWrapper> holder(std::in_place);
  TablebaseWrapper& w = *holder;
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.path) + " " + std::to_string(s.mb));
    script_.men = s.men;
    script_.buffer_bytes = s.buffer_bytes;
    script_.allocation_fails = s.allocation_fails;
    script_.refuse_below = s.refuse_below;
    w.tablebase_init_516(s.path, s.mb);
    EXPECT_EQ(w.pieces, s.pieces);
    EXPECT_EQ(script_.held != nullptr ? script_.cache_bytes : 0, s.held_bytes);
    EXPECT_EQ(w.cache, script_.held);
    EXPECT_LE(script_.live.size(), 1u);  // never a block left behind
    expect_sound(w);
  }
  holder.reset();
  EXPECT_TRUE(script_.live.empty());
}

// 5.17 and 5.18: the path registers tables and keeps the cache; a cache is set whatever
// the tables; the kit lets go of the old one and it is freed before a new one is asked for.
TEST_F(TablebaseGlue, PathAndCacheAreSetApart) {
  TablebaseWrapper w;
  script_.men = 0;
  w.tablebase_set_path_517("c:\\");
  w.tablebase_set_cache_517(4);  // no tables, still a cache
  EXPECT_EQ(w.pieces, 0);
  EXPECT_EQ(script_.cache_bytes, std::size_t{4} << 20);
  ASSERT_NE(w.cache, nullptr);
  script_.men = 5;
  script_.calls.clear();
  w.tablebase_set_path_517("d");
  EXPECT_EQ(script_.calls, std::vector<std::string>{"init d"});
  EXPECT_EQ(w.pieces, 5);
  EXPECT_EQ(script_.held, w.cache);

  w.tablebase_set_cache_517(2);
  EXPECT_EQ(w.pieces, 5);
  EXPECT_EQ(script_.cache_bytes, std::size_t{2} << 20);
  EXPECT_EQ(script_.live.size(), 1u);
  expect_sound(w);

  script_.allocation_fails = true;
  script_.calls.clear();
  w.tablebase_set_cache_517(8);
  EXPECT_EQ(script_.calls, (std::vector<std::string>{"set_cache", "release", "allocate 8388608"}));
  EXPECT_EQ(w.pieces, 0);
  EXPECT_EQ(w.cache, nullptr);
  EXPECT_EQ(script_.held, nullptr);
  EXPECT_TRUE(script_.live.empty());
  expect_sound(w);

  script_.allocation_fails = false;
  w.tablebase_set_cache_517(0);  // a block of 0 bytes is refused
  EXPECT_EQ(w.pieces, 0);
  EXPECT_EQ(w.cache, nullptr);
  EXPECT_TRUE(script_.live.empty());
  EXPECT_EQ(script_.most_live, 1u);  // each new cache came after the old one had gone
}

// From 5.13 a mate in one (32766) is held one point short of infinity; up to 5.12 every
// stored distance scores as the search's own mate of that distance (mate in one 29998,
// mated at once -29999). Values no table holds stay inside the mate band.
TEST_F(TablebaseGlue, StoredValuesBecomeScoresInsideTheMateBand) {
  struct Case {
    int32_t stored;
    Score score;
    Score up_to_512;
  } cases[] = {
      {32767, 99999, 99999},
      {32766, 29999, 29998},
      {32765, 29998, 29996},
      {32700, 29868, 29866},
      {32640, 29748, 29746},
      {1, 28001, 28001},
      {0, 0, 0},
      {-1, -28001, -28001},
      {-32639, -29746, -29745},
      {-32765, -29998, -29997},
      {-32766, -29999, -29999},
      {-32767, -29999, -29999},
      {INT32_MAX, 29999, 29999},
      {INT32_MIN, -29999, -29999},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tablebase_value_to_score(c.stored), by_build<Score>({{513, c.score}, {0, c.up_to_512}}))
        << c.stored;
}

// Every distance the tables store keeps a score of its own inside the search's bounds, the
// shorter mate higher. Up to 5.12 a table mate scores exactly as the search scores its own
// mate of the same distance, so none outranks a mate the search finds as soon; from 5.13
// one or two points above it.
TEST_F(TablebaseGlue, StoredDistancesKeepTheirOrder) {
  Score last_win = kInfinity;
  Score last_loss = -kInfinity;
  for (int n = 1; n <= 126; ++n) {
    const Score win = tablebase_value_to_score(32767 - n);   // mate in n moves
    const Score loss = tablebase_value_to_score(n - 32767);  // mated after n - 1 moves
    EXPECT_LT(win, last_win) << n;
    EXPECT_GT(loss, last_loss) << n;
    EXPECT_GT(win, kWinningMate) << n;
    EXPECT_LT(loss, -kWinningMate) << n;
    last_win = win;
    last_loss = loss;
    const Score search_mate = kMateBase + 1 - 2 * n;     // the loser mated at ply 2n - 1
    const Score search_mated = 2 * (n - 1) - kMateBase;  // mated at ply 2n - 2
    EXPECT_EQ(win, by_build<Score>({{513, std::min(search_mate + 2, kInfinity - 1)}, {0, search_mate}})) << n;
    EXPECT_EQ(loss, by_build<Score>({{513, std::max(search_mated - 1, 1 - kInfinity)}, {0, search_mated}}))
        << n;
  }
}

TEST_F(TablebaseGlue, ProbeNamesTheClassSideListsAndInvertFlag) {
  // Black king and queen against White king and rook: kqkr with Black's list first.
  place_men({{4, KING, WHITE}, {0, ROOK, WHITE}, {60, KING, BLACK}, {59, QUEEN, BLACK}});
  TablebaseWrapper w;
  script_.found_class = -19;
  script_.classes[19].registered[1] = 1;
  script_.index_answer = 777;
  script_.stored_value = 32700;
  const Score win = by_build<Score>({{513, 29868}, {0, 29866}});
  EXPECT_EQ(w.tablebase_probe(WHITE), win);
  const uint32_t expected_counts[10] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(script_.counts[i], expected_counts[i]) << i;
  EXPECT_EQ(script_.first, pos.lists.piece_list[BLACK]);
  EXPECT_EQ(script_.second, pos.lists.piece_list[WHITE]);
  EXPECT_EQ(script_.invert, 1);
  EXPECT_EQ(script_.ep, kNoEpSquare);
  EXPECT_EQ(script_.probed_class, 19);
  EXPECT_EQ(script_.probed_side, 1);
  EXPECT_EQ(script_.probed_index, 777u);
  // Black to move reads the first-named side's table, which is not registered.
  EXPECT_EQ(w.tablebase_probe(BLACK), 99999);

  script_.found_class = 19;
  script_.classes[19].registered[0] = 1;
  EXPECT_EQ(w.tablebase_probe(WHITE), win);
  EXPECT_EQ(script_.first, pos.lists.piece_list[WHITE]);
  EXPECT_EQ(script_.invert, 0);
  EXPECT_EQ(script_.probed_side, 0);
  script_.stored_value = 32767;
  EXPECT_EQ(w.tablebase_probe(WHITE), 99999);
  script_.found_class = 0;
  EXPECT_EQ(w.tablebase_probe(WHITE), 99999);
}

// Before 5.10 the probe reads the stored byte: widened by 32640, then scored as the search
// scores the same mate: a mate in n (byte 127 - n) 30000 - 2n, mated in n (byte n - 126)
// 2n - 29999; -127 and -128 widen to the longest loss and win.
TEST_F(TablebaseGlue, StoredBytesAsScoresBefore510) {
  if constexpr (!kTablebaseReadsStoredBytes) GTEST_SKIP() << "from 5.10 the kit answers on its own scale";
  struct Case {
    int32_t stored;
    Score score;
  };
  const Case cases[] = {{0, 0},         {1, 29748},     {-1, -29749},  {100, 29946},
                        {-126, -29999}, {-127, -29747}, {-128, 29746}, {127, kNoTablebaseResult},
                        {123, 29992},   {126, 29998}};
  place_kppkp();
  TablebaseWrapper w;
  script_.found_class = 5;
  script_.classes[5].registered[0] = script_.classes[5].registered[1] = 1;
  for (const Case& c : cases) {
    script_.stored_byte = c.stored;
    EXPECT_EQ(w.tablebase_probe(WHITE), c.score) << c.stored;
  }
  script_.found_class = 0;
  EXPECT_EQ(w.tablebase_probe(WHITE), kNoTablebaseResult);
  script_.found_class = 5;
  script_.classes[5].registered[0] = 0;
  EXPECT_EQ(w.tablebase_probe(WHITE), kNoTablebaseResult);
}

// From 5.02 seven positions of kppkp with its second side to move are answered without
// reading the table.
TEST_F(TablebaseGlue, KnownWrongKppkpPositionsBefore510) {
  if constexpr (!kTablebaseReadsStoredBytes) GTEST_SKIP() << "from 5.10 the kit answers them itself";
  place_kppkp();
  TablebaseWrapper w;
  for (auto& entry : script_.classes) entry.registered[0] = entry.registered[1] = 1;
  script_.stored_byte = 5;  // what the table holds there
  script_.index_answer = 56802428;
  const Score read = 2 * (5 + 32640) - 35534;
  const Score fixed = kXbFixesKppkpPositions ? -29745 : read;
  script_.found_class = tbkit::kClassKppkp;
  EXPECT_EQ(w.tablebase_probe(BLACK), fixed);
  EXPECT_EQ(w.tablebase_probe(WHITE), read);  // the other side to move reads the table
  // Colours swapped: the table's second side is White here.
  script_.found_class = -tbkit::kClassKppkp;
  EXPECT_EQ(w.tablebase_probe(WHITE), fixed);
  EXPECT_EQ(script_.probed_side, kXbFixesKppkpPositions ? 0 : 1);
  script_.index_answer = 56802429;
  EXPECT_EQ(w.tablebase_probe(WHITE), read);
}

TEST_F(TablebaseGlue, OnlyACapturableEnPassantSquareReachesTheIndex) {
  enum : Square {
    B5 = 33,
    C5 = 34,
    D5 = 35,
    E5 = 36,
    H5 = 39,
    D6 = 43,
    E6 = 44,
    D7 = 51,
    A4 = 24,
    B4 = 25,
    D4 = 27,
    E4 = 28,
    A3 = 16,
    D3 = 19
  };
  constexpr Square kNone = -1;
  struct Case {
    const char* what;
    Square white_pawn, black_pawn, ep;
    int side;
    Square blocker;  // a knight on this square, or kNone
    Square expected;
  } cases[] = {
      {"white captures toward the a-file", E5, D5, D6, WHITE, kNone, D6},
      {"white captures toward the h-file", C5, D5, D6, WHITE, kNone, D6},
      {"no white pawn beside", B5, D5, D6, WHITE, kNone, kNoEpSquare},
      {"square not behind the pawn", E5, D5, E6, WHITE, kNone, kNoEpSquare},
      {"wrap from the h-file", A4, H5, 47, WHITE, kNone, kNoEpSquare},
      {"none", E5, D5, 0, WHITE, kNone, kNoEpSquare},
      {"black captures", D4, E4, D3, BLACK, kNone, D3},
      {"black pawn beside, white to move", D4, E4, D3, WHITE, kNone, kNoEpSquare},
      {"square on the other side's rank", D4, E4, D6, BLACK, kNone, kNoEpSquare},
      {"black captures toward the a-file", A4, B4, A3, BLACK, kNone, A3},
      {"the pawn's origin is taken", E5, D5, D6, WHITE, D7, kNoEpSquare},
      {"the passed square is taken", D4, E4, D3, BLACK, D3, kNoEpSquare},
      {"beyond the board", E5, D5, 64, WHITE, kNone, kNoEpSquare},
      {"negative", E5, D5, -8, WHITE, kNone, kNoEpSquare},
  };
  TablebaseWrapper w;
  script_.found_class = 6;
  script_.classes[6].registered[0] = script_.classes[6].registered[1] = 1;
  for (const auto& c : cases) {
    place_men({{0, KING, WHITE}, {c.white_pawn, PAWN, WHITE}, {63, KING, BLACK}, {c.black_pawn, PAWN, BLACK}},
              c.ep);
    if (c.blocker != kNone) pos.board[c.blocker] = {KNIGHT, WHITE};
    script_.ep = -1;
    w.tablebase_probe(c.side);
    EXPECT_EQ(script_.ep, c.expected) << c.what;
  }
}

}  // namespace
