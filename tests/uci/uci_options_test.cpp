#include "uci/uci_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/build_config.h"
#include "core/engine.h"
#include "uci/cpu_meter.h"

namespace {

using kerbo::engine;
using kerbo::uci_options;
using kerbo::uci_setoption;

constexpr int kBuild = kerbo::build::kBuild;
constexpr bool kHasCpuLimit = kBuild >= 540;

// Leaves the options as a fresh engine has them.
class UciOptions : public ::testing::Test {
 protected:
  void TearDown() override {
    engine.draw_score = 0;
    engine.null_reduction = 3;
    uci_options = kerbo::UciOptionTable{};
    if constexpr (kHasCpuLimit) kerbo::cpu_meter.limit = 100;
  }
};

TEST_F(UciOptions, StartValues) {
  EXPECT_EQ(uci_options.nalimov_cache_mb, 4);
  EXPECT_STREQ(uci_options.nalimov_path, "c:\\");
  EXPECT_EQ(uci_options.own_book, kBuild >= 517 ? 1u : 0u);  // "default false" before 5.17
  EXPECT_EQ(uci_options.multipv_lines, 0);
  if constexpr (kHasCpuLimit) {
    EXPECT_EQ(kerbo::cpu_meter.limit, 100);
  }
}

// Each option a build has lands where it acts; an option the build does not have is text
// that names nothing.
TEST_F(UciOptions, ValuesLandWhereTheyAct) {
  const bool has_search_options = kBuild >= 513;  // Nullmove and MultiPV
  const bool has_cache = kBuild >= 515;
  // DrawScore and Nullmove are stored as given, no range test.
  EXPECT_EQ(uci_setoption("DrawScore value -1001"), 1);
  EXPECT_EQ(engine.draw_score, -1001);
  uci_setoption("DrawScore value 25");
  EXPECT_EQ(engine.draw_score, 25);
  EXPECT_EQ(uci_setoption("Nullmove value 0"), has_search_options ? 1 : 0);
  EXPECT_EQ(engine.null_reduction, has_search_options ? 0 : 3);
  if (has_search_options) {
    uci_setoption("Nullmove value 99999999999");
    EXPECT_EQ(engine.null_reduction, 2147483647);
    uci_setoption("Nullmove value -2");
    EXPECT_EQ(engine.null_reduction, -2);
  }
  uci_setoption("OwnBook value true");
  EXPECT_EQ(uci_options.own_book, 1u);
  uci_setoption("OwnBook value false");
  EXPECT_EQ(uci_options.own_book, 0u);
  EXPECT_EQ(uci_setoption("MultiPV value -3"), has_search_options ? 1 : 0);
  EXPECT_EQ(uci_options.multipv_lines,
            has_search_options ? -3 : 0);  // kept as it came: the search brings it into range
  EXPECT_EQ(uci_setoption("NalimovCache value 0"), has_cache ? 1 : 0);
  EXPECT_EQ(uci_options.nalimov_cache_mb, has_cache ? 1 : 4);
  EXPECT_EQ(uci_setoption("Clear Hash"), 1);
  EXPECT_EQ(uci_setoption("% CPU value 9"), kHasCpuLimit ? 1 : 0);
  if constexpr (kHasCpuLimit) {
    EXPECT_EQ(kerbo::cpu_meter.limit, 100);
    uci_setoption("% CPU value 55");
    EXPECT_EQ(kerbo::cpu_meter.limit, 55);
  }
}

TEST_F(UciOptions, UnmatchedTextsChangeNothing) {
  const uint32_t own_book = uci_options.own_book;
  for (const char* text : {"hash value 64", "OwnBook value False", "OwnBook value true ", "DrawScore 5",
                           "Clear Hash now", "", "Nullmove value"}) {
    EXPECT_EQ(uci_setoption(text), 0) << text;
  }
  EXPECT_EQ(uci_options.own_book, own_book);
  EXPECT_EQ(engine.null_reduction, 3);
}

// From 5.17 the path is kept (cut to what fits); before, none is kept.
TEST_F(UciOptions, NalimovPathIsCutToWhatIsKept) {
  const std::string path(300, 'd');
  uci_setoption(("NalimovPath value " + path).c_str());
  EXPECT_EQ(std::string(uci_options.nalimov_path),
            kBuild >= 517 ? path.substr(0, kerbo::UciOptionTable::kMaxPathLength) : "c:\\");
  EXPECT_EQ(engine.tb_men, 0);  // nothing found there: tablebases stay off
}

}  // namespace
