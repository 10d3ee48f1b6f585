// The seeds of the console words' fuzz target and every input that once broke it, replayed
// through the same entry the fuzzer uses.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/console_entries.h"
#include "fuzz/replay.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = fs::path(__FILE__).parent_path();

TEST(FuzzConsoleInputs, SeedsAndFoundFaultsReplayCleanly) {
  ASSERT_FALSE(kerbo::fuzz::inputs_in(kFuzzDir / "corpus" / "console_words").empty()) << "no seeds";
  kerbo::fuzz::replay(kerbo::fuzz::console_words_input, kFuzzDir / "corpus" / "console_words");
  kerbo::fuzz::replay(kerbo::fuzz::console_words_input, kFuzzDir / "regressions" / "console_words");
}

}  // namespace
