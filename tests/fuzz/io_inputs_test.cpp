// The seeds of the io readers' fuzz targets and every input that once broke one of them,
// replayed through the same entries the fuzzers use.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/io_entries.h"
#include "fuzz/replay.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = fs::path(__FILE__).parent_path();

const struct {
  const char* name;   // its folder of found inputs
  const char* seeds;  // its folder of seeds
  void (*entry)(const uint8_t*, size_t);
} kTargets[] = {
    {"raw_input", "raw_input", kerbo::fuzz::raw_input_input},
    {"settings", "settings", kerbo::fuzz::settings_input},
};

TEST(FuzzIoInputs, SeedsAndFoundFaultsReplayCleanly) {
  for (const auto& target : kTargets) {
    SCOPED_TRACE(target.name);
    ASSERT_FALSE(kerbo::fuzz::inputs_in(kFuzzDir / "corpus" / target.seeds).empty()) << "no seeds";
    kerbo::fuzz::replay(target.entry, kFuzzDir / "corpus" / target.seeds);
    kerbo::fuzz::replay(target.entry, kFuzzDir / "regressions" / target.name);
  }
}

}  // namespace
