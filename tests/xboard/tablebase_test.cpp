// The Nalimov set-up of the xboard builds over a scripted kit: what it logs, and the men
// and cache it leaves on the engine's tablebase wrapper.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/forms/tablebase_block.h"
#include "core/tablebase_wrapper.h"
#include "support/front_end_fixture.h"
#include "support/scratch_directory.h"
#include "xboard/xb_settings.h"
#include "xboard/xb_tablebases.h"

namespace kerbo {
namespace {

struct Script {
  int32_t men = 5;
  std::size_t bytes = 4096;
  bool accept = true;
  bool allocate = true;
};
Script script;

const TablebaseServices kScripted = {
    .init = [](const char*) { return script.men; },
    .buffer_bytes = nullptr,
    .cache_bytes = [] { return script.bytes; },
    .set_cache = [](void*, std::size_t) -> int32_t { return script.accept ? 1 : 0; },
    .find_class = nullptr,
    .probe = nullptr,
    .probe_byte = nullptr,
    .classes = nullptr,
    .allocate = [](std::size_t bytes) { return script.allocate ? std::malloc(bytes) : nullptr; },
    .release = std::free,
};

class XbTablebases : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::construct_front_end_once();
    script = Script{};
    tablebase_services = &kScripted;
    saved_log_ = xb_settings().log;
    xb_settings().log = 1;
  }
  void TearDown() override {
    // The wrapper keeps no block of a scripted kit.
    if (tablebase.cache != nullptr) std::free(tablebase.cache);
    tablebase.cache = nullptr;
    tablebase.pieces = 0;
    tablebase_services = &kit_services;
    xb_settings().log = saved_log_;
  }

  int32_t saved_log_ = 0;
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

}  // namespace
}  // namespace kerbo
