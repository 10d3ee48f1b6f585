/*
 * Passes option texts to uci_setoption and checks where the values end up: in engine, uci_options
 * or cpu_meter. The texts begin at the option's name, without the "setoption name" of a full UCI
 * line. All three objects are global, so the fixture restores the touched values after a test;
 * otherwise the start values would depend on test order.
 */
#include "uci/uci_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/engine.h"
#include "uci/cpu_meter.h"

namespace {

using kerbo::cpu_meter;
using kerbo::engine;
using kerbo::uci_options;
using kerbo::uci_setoption;

// Leaves the options as a fresh engine has them.
class UciOptions : public ::testing::Test {
 protected:
  void TearDown() override {
    engine.draw_score = 0;
    engine.null_reduction = 3;
    // The table is replaced whole, so a field added to it is reset too; a value kept in engine or
    // cpu_meter needs its own line.
    uci_options = kerbo::UciOptionTable{};
    cpu_meter.limit = 100;
  }
};

TEST_F(UciOptions, StartValues) {
  EXPECT_EQ(uci_options.nalimov_cache_mb, 4);
  EXPECT_STREQ(uci_options.nalimov_path, "c:\\");
  EXPECT_EQ(uci_options.own_book, 1u);
  EXPECT_EQ(uci_options.multipv_lines, 0);
  EXPECT_EQ(cpu_meter.limit, 100);
}

TEST_F(UciOptions, ValuesLandWhereTheyAct) {
  // DrawScore and Nullmove are stored as given, no range test.
  EXPECT_EQ(uci_setoption("DrawScore value -1001"), 1);
  EXPECT_EQ(engine.draw_score, -1001);
  uci_setoption("DrawScore value 25");
  EXPECT_EQ(engine.draw_score, 25);
  uci_setoption("Nullmove value 0");
  EXPECT_EQ(engine.null_reduction, 0);
  // Too large for a 32-bit int: the largest one is stored, with no wrap-around.
  uci_setoption("Nullmove value 99999999999");
  EXPECT_EQ(engine.null_reduction, 2147483647);
  uci_setoption("Nullmove value -2");
  EXPECT_EQ(engine.null_reduction, -2);
  // The start value is 1, so setting false first makes both changes visible.
  uci_setoption("OwnBook value false");
  EXPECT_EQ(uci_options.own_book, 0u);
  uci_setoption("OwnBook value true");
  EXPECT_EQ(uci_options.own_book, 1u);
  uci_setoption("MultiPV value -3");  // kept as it came: the search brings it into range
  EXPECT_EQ(uci_options.multipv_lines, -3);
  uci_setoption("NalimovCache value 0");
  EXPECT_EQ(uci_options.nalimov_cache_mb, 1);
  uci_setoption("% CPU value 9");
  EXPECT_EQ(cpu_meter.limit, 100);
  uci_setoption("% CPU value 55");
  EXPECT_EQ(cpu_meter.limit, 55);
}

TEST_F(UciOptions, UnmatchedTextsChangeNothing) {
  for (const char* text : {"hash value 64", "OwnBook value False", "OwnBook value true ", "DrawScore 5",
                           "Clear Hash now", "", "Nullmove value"}) {
    EXPECT_EQ(uci_setoption(text), 0) << text;
  }
  EXPECT_EQ(uci_options.own_book, 1u);
  // Would be 0 if "Nullmove value", with no number, were read as zero.
  EXPECT_EQ(engine.null_reduction, 3);
}

TEST_F(UciOptions, NalimovPathIsCutToWhatIsKept) {
  // Must stay longer than kMaxPathLength, or nothing is cut and the test still passes.
  const std::string path(300, 'd');
  uci_setoption(("NalimovPath value " + path).c_str());
  EXPECT_EQ(std::string(uci_options.nalimov_path), path.substr(0, kerbo::UciOptionTable::kMaxPathLength));
  EXPECT_EQ(engine.tb_men, 0);  // nothing found there: tablebases stay off
}

}  // namespace
