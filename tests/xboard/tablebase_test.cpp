// The Nalimov set-up and probe of the xboard builds over a scripted kit, and the tablebase
// step of the evaluation that turns the answers into scores.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/tablebase_wrapper.h"
#include "support/front_end_fixture.h"
#include "support/scratch_directory.h"
#include "io/settings.h"
#include "xboard/xb_tablebases.h"

namespace kerbo {
namespace {

struct Script {
  int32_t men = 5;
  std::size_t bytes = 4096;
  bool accept = true;
  bool allocate = true;
  int32_t found = 36;
  uint32_t index = 0;
  int32_t stored = 0;
  int32_t probed_side = -1;
  uint32_t probed_index = 0;
};
Script script;

uint32_t scripted_index(const uint32_t*, const uint32_t*, Square, int32_t) { return script.index; }

tbkit::TablebaseClass scripted_classes[tbkit::kClassCount];

const XbTablebaseKit kScripted = {
    [](const char*) { return script.men; },
    [] { return script.bytes; },
    [](void*, std::size_t) -> int32_t { return script.accept ? 1 : 0; },
    [](const uint32_t*) { return script.found; },
    [](int32_t, int32_t side, uint32_t index) {
      script.probed_side = side;
      script.probed_index = index;
      return script.stored;
    },
    scripted_classes,
    [](std::size_t bytes) { return script.allocate ? std::malloc(bytes) : nullptr; },
    std::free,
};

class XbTablebases : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::construct_front_end_once();
    script = Script{};
    for (auto& c : scripted_classes) c = {"x", {scripted_index, scripted_index}, {1, 1}};
    xb_tablebase_kit = &kScripted;
    saved_log_ = xb_settings().log;
    saved_draw_ = xb_settings().draw_value;
    xb_settings().log = 1;
  }
  void TearDown() override {
    // The wrapper keeps no block of a scripted kit.
    if (tablebase.cache != nullptr) std::free(tablebase.cache);
    tablebase.cache = nullptr;
    tablebase.pieces = 0;
    xb_tablebase_kit = &xb_real_kit;
    xb_settings().log = saved_log_;
    xb_settings().draw_value = saved_draw_;
  }
  // The kppkp position with Black's pawn and king to move.
  void load_kppkp(int side) {
    const XbPositionRecord r = testing::record_of(side == WHITE ? "8/8/3k4/3p4/8/2PP4/8/4K3 w" : "8/8/3k4/3p4/8/2PP4/8/4K3 b");
    xb_position_load(&r);
  }

  int32_t saved_log_ = 0;
  int32_t saved_draw_ = 0;
};

TEST_F(XbTablebases, SetUpLogsWhatItDoes) {
  if constexpr (!kXbHasNalimovTables) {
    // The 4.2x builds set up the Edwards tables only: the kit is never asked.
    ScratchDirectory dir;
    xb_init_tablebases();
    EXPECT_EQ(ScratchDirectory::read("Kerbo.log"), "");
    EXPECT_EQ(tablebase.pieces, 0);
    EXPECT_EQ(tablebase.cache, nullptr);
    return;
  }
  struct Case {
    const char* name;
    std::size_t bytes;
    bool allocate, accept;
    std::string log;
    int32_t pieces;
    bool cache;
  };
  const Case cases[] = {
      {"no cache asked", 0, true, true, "", 5, false},
      {"accepted", 4096, true, true, "Nalimov> 5 pieces\nNalimov> cache = 4096\n", 5, true},
      {"no memory", 4096, false, true, "Nalimov> 5 pieces\nNalimov> malloc(4096) error\n", 5, false},
      {"refused", 16, true, false, "Nalimov> 5 pieces\n", 0, false},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    script.bytes = c.bytes;
    script.allocate = c.allocate;
    script.accept = c.accept;
    xb_tablebase_init("tb");
    EXPECT_EQ(ScratchDirectory::read("Kerbo.log"), c.log) << c.name;
    EXPECT_EQ(tablebase.pieces, c.pieces) << c.name;
    EXPECT_EQ(tablebase.cache != nullptr, c.cache) << c.name;
    TearDown();
    SetUp();
  }
}

TEST_F(XbTablebases, StoredBytesAsScores) {
  struct Case {
    int32_t stored;
    Score score;
  };
  // Widened by 32640, then scored as the search scores the same mate: a mate in n (byte
  // 127 - n) 30000 - 2n, mated in n (byte n - 126) 2n - 29999; -127 and -128 widen to the
  // longest loss and win.
  const Case cases[] = {{0, 0},          {1, 29748},      {-1, -29749},    {100, 29946},
                        {-126, -29999},  {-127, -29747},  {-128, 29746},   {127, kNoTablebaseResult},
                        {123, 29992},    {126, 29998}};
  load_kppkp(WHITE);
  script.found = 5;
  for (const Case& c : cases) {
    script.stored = c.stored;
    EXPECT_EQ(xb_tablebase_probe(WHITE), c.score) << c.stored;
  }
  script.found = 0;
  EXPECT_EQ(xb_tablebase_probe(WHITE), kNoTablebaseResult);
  script.found = 5;
  scripted_classes[5].registered[0] = 0;
  EXPECT_EQ(xb_tablebase_probe(WHITE), kNoTablebaseResult);
}

TEST_F(XbTablebases, KnownWrongKppkpPositions) {
  script.stored = 5;  // what the table holds there
  script.index = 56802428;
  const Score read = 2 * (5 + 32640) - 35534;
  const Score fixed = kXbFixesKppkpPositions ? -29745 : read;
  load_kppkp(BLACK);
  script.found = tbkit::kClassKppkp;
  EXPECT_EQ(xb_tablebase_probe(BLACK), fixed);
  EXPECT_EQ(xb_tablebase_probe(WHITE), read);  // the other side to move reads the table
  // Colours swapped: the table's second side is White here.
  script.found = -tbkit::kClassKppkp;
  EXPECT_EQ(xb_tablebase_probe(WHITE), fixed);
  EXPECT_EQ(script.probed_side, kXbFixesKppkpPositions ? 0 : 1);
  script.index = 56802429;
  EXPECT_EQ(xb_tablebase_probe(WHITE), read);
}

TEST_F(XbTablebases, EvaluationStepCountsThePly) {
  load_kppkp(WHITE);
  script.found = 5;
  Score score = 0;
  tablebase.pieces = 4;  // fewer men than the board holds: not asked
  script.stored = 1;
  EXPECT_EQ(xb_tablebase_block(WHITE, 3, &score), 0);
  tablebase.pieces = 5;
  EXPECT_EQ(xb_tablebase_block(WHITE, 3, &score), kXbHasNalimovTables ? 1 : 0);
  if (!kXbHasNalimovTables) return;
  EXPECT_EQ(score, 29748 - 3);
  script.stored = -1;
  EXPECT_EQ(xb_tablebase_block(WHITE, 3, &score), 1);
  EXPECT_EQ(score, -29749 + 3);
  xb_settings().draw_value = 25;
  script.stored = 0;
  EXPECT_EQ(xb_tablebase_block(WHITE, 3, &score), 1);
  EXPECT_EQ(score, -25);
  EXPECT_EQ(xb_tablebase_block(WHITE, 4, &score), 1);
  EXPECT_EQ(score, 25);
  script.stored = 127;
  EXPECT_EQ(xb_tablebase_block(WHITE, 4, &score), 0);
}

}  // namespace
}  // namespace kerbo
