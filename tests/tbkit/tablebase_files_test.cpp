#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/blocking_files.h"
#include "support/tablebase_files.h"
#include "tbkit/class_table.h"
#include "tbkit/tablebase_kit.h"

namespace {

using kerbo::testing::ScratchDirectory;
namespace tb = kerbo::tbkit;

constexpr int32_t kKqkr = 19;
constexpr int32_t kKppkp = 36;

class TablebaseFiles : public ::testing::Test {
 protected:
  // The kit never keeps a block of a finished test.
  void TearDown() override {
    tb::kit_set_cache(nullptr, 0);
    tb::kit_init("");
  }
  void use_cache(std::size_t bytes) {
    tb::kit_set_cache(nullptr, 0);
    block_.assign(bytes, 0xAB);
    ASSERT_NE(tb::kit_set_cache(block_.data(), block_.size()), 0);
  }
  std::vector<unsigned char> block_;
};

TEST_F(TablebaseFiles, ReportsTheLargestClassRegistered) {
  ScratchDirectory three("three"), four("four"), five("five"), packed("packed"), devices("devices");
  three.write("kpk.nbw", 10);
  four.write("knnk.nbb", 10);
  four.write("krk.nbb", 10);
  five.write("kbnkr.nbw", 10);
  packed.write("kqkr.nbw.emd", 10);
  packed.write("kbnkr.nbb.emd", 10);
  std::filesystem::create_directory(packed / "krkp.nbw");                  // not a file
  ASSERT_TRUE(kerbo::testing::make_pipe((devices / "kpk.nbw").string()));  // nor these
  ASSERT_TRUE(kerbo::testing::make_link_to_zero((devices / "krk.nbb").string()));

  struct Case {
    std::string path;
    int32_t men;
  } cases[] = {
      {packed.str(), 0},
      {devices.str(), 0},
      {three.str(), 3},
      {four.str(), 4},
      {three.str() + ";" + four.str(), 4},
      {packed.str() + "," + three.str() + ";" + five.str(), 5},
      {";;" + three.str() + ",", 3},
      {(three / "missing").string(), 0},
      {"", 0},
      {std::string(tb::kMaxPathLength - three.str().size(), ';') + three.str(), 3},
      {std::string(tb::kMaxPathLength + 1 - three.str().size(), ';') + three.str(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(tb::kit_init(c.path.c_str()), c.men) << c.path;
  EXPECT_EQ(tb::kit_init(nullptr), 0);

  // The older builds size their cache by this count: a page and its header per file.
  tb::kit_init((three.str() + ";" + four.str()).c_str());
  EXPECT_EQ(tb::kit_buffer_bytes(), 3 * (16 + 4096u));
  tb::kit_init(packed.str().c_str());
  EXPECT_EQ(tb::kit_buffer_bytes(), 0u);

  tb::kit_init((packed.str() + ";" + four.str()).c_str());
  EXPECT_NE(tb::class_table[23].registered[1], 0);  // knnk, second side to move
  EXPECT_EQ(tb::class_table[23].registered[0], 0);
  EXPECT_EQ(tb::class_table[kKqkr].registered[0], 0);  // only the compressed file exists
}

TEST_F(TablebaseFiles, ValuesComeFromTheByteAtTheIndexOfTheSideToMovesFile) {
  ScratchDirectory dir("tables");
  dir.write("kqkr.nbw", 3000000,
            {{0, 1},
             {4095, 126},
             {4096, -1},
             {4097, -126},
             {2999999, 127},
             {1234567, -127},
             {1234568, -128},
             {5, 10}});
  dir.write("kqkr.nbb", 6, {{5, -10}});
  ASSERT_EQ(tb::kit_init(dir.str().c_str()), 4);
  use_cache(1 << 20);

  struct Case {
    int32_t side;
    uint32_t index;
    int32_t value;
  } cases[] = {
      {0, 0, 32641},       {0, 4095, 32766},       {0, 4096, -32641},
      {0, 4097, -32766},   {0, 1234567, -32640},   {0, 1234568, 32640},
      {0, 2999999, 32767}, {0, 5, 32650},          {1, 5, -32650},
      {0, 6, 0},           {0, 2000000, 0},        {0, 3000000, 32767},
      {1, 6, 32767},       {0, 0xFFFFFFFF, 32767},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tb::kit_probe(kKqkr, c.side, c.index), c.value) << c.side << " " << c.index;
  }
  // Classes and sides without a file, and numbers that are no class.
  EXPECT_EQ(tb::kit_probe(20, 0, 5), 32767);
  EXPECT_EQ(tb::kit_probe(0, 0, 0), 32767);
  EXPECT_EQ(tb::kit_probe(111, 0, 0), 32767);
  EXPECT_EQ(tb::kit_probe(kKqkr, 2, 5), 32767);
  EXPECT_EQ(tb::kit_probe(-kKqkr, 0, 5), 32767);
}

TEST_F(TablebaseFiles, TheSmallestCacheAnswersAsALargeOne) {
  ScratchDirectory dir("tables");
  dir.write("krk.nbw", 20000, {{0, 3}, {15, 4}, {16, 5}, {17, 6}, {9999, 7}, {19999, 8}});
  ASSERT_EQ(tb::kit_init(dir.str().c_str()), 3);
  const uint32_t indexes[] = {0, 15, 16, 17, 9999, 19999, 16, 0, 20000, 9999, 1};
  std::vector<int32_t> large;
  use_cache(4 << 20);
  for (uint32_t i : indexes) large.push_back(tb::kit_probe(4, 0, i));
  use_cache(32);
  for (std::size_t n = 0; n < std::size(indexes); ++n) {
    EXPECT_EQ(tb::kit_probe(4, 0, indexes[n]), large[n]) << indexes[n];
  }
  EXPECT_EQ(large[1], 32644);
  EXPECT_EQ(large[5], 32648);
  EXPECT_EQ(large[8], 32767);
}

TEST_F(TablebaseFiles, NoCacheOrAShrunkFileGivesNoValue) {
  ScratchDirectory dir("tables");
  dir.write("krk.nbw", 100000, {{70000, 9}});
  ASSERT_EQ(tb::kit_init(dir.str().c_str()), 3);
  EXPECT_EQ(tb::kit_probe(4, 0, 70000), 32767);  // no cache yet
  EXPECT_EQ(tb::kit_set_cache(nullptr, 64), 0);
  use_cache(4096);
  EXPECT_EQ(tb::kit_probe(4, 0, 70000), 32649);
  std::filesystem::resize_file(dir / "krk.nbw", 10);
  EXPECT_EQ(tb::kit_probe(4, 0, 90000), 32767);  // registered, but no longer there
  EXPECT_EQ(tb::kit_probe(4, 0, 5), 0);
}

TEST_F(TablebaseFiles, SevenKppkpPositionsAreAnsweredWithoutTheFile) {
  ScratchDirectory dir("tables");
  const uint32_t fixed[] = {56802428, 56811076, 56849992, 56858640, 59592489, 67775659, 71071628};
  dir.write("kppkp.nbb", 1);
  dir.write("kppkp.nbw", 71071629, {{56802428, 5}, {71071628, -5}});
  ASSERT_EQ(tb::kit_init(dir.str().c_str()), 5);
  use_cache(1 << 16);
  for (uint32_t index : fixed) EXPECT_EQ(tb::kit_probe(kKppkp, 1, index), -32639) << index;
  EXPECT_EQ(tb::kit_probe(kKppkp, 1, 56802429), 32767);  // past the end of the short file
  EXPECT_EQ(tb::kit_probe(kKppkp, 0, 56802428), 32645);
  EXPECT_EQ(tb::kit_probe(kKppkp, 0, 71071628), -32645);
  EXPECT_EQ(tb::kit_probe(kKppkp, 0, 59592489), 0);
}

}  // namespace
