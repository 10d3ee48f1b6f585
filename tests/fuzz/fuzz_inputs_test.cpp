// The fuzzers' seed inputs and every input that once broke the engine, replayed through
// the same entries the fuzzers use; under the sanitize preset they run with ASan and UBSan.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_entries.h"

namespace {

namespace fs = std::filesystem;

using Entry = void (*)(const uint8_t*, size_t);

struct Target {
  const char* name;   // its folder of found inputs
  const char* seeds;  // its folder of seeds
  Entry entry;
};

const Target kTargets[] = {
    {"fen", "fen", kerbo::fuzz::fen_input},
    {"book", "book", kerbo::fuzz::book_input},
    {"book_file", "book", kerbo::fuzz::book_file_input},
    {"commands", "commands", kerbo::fuzz::command_input},
};

const fs::path kFuzzDir = fs::path(__FILE__).parent_path();

// Files of one folder in name order, so a failure names the same file every run.
std::vector<fs::path> inputs_in(const fs::path& folder) {
  std::vector<fs::path> files;
  if (fs::is_directory(folder))
    for (const auto& item : fs::directory_iterator(folder))
      if (item.is_regular_file() && item.path().filename().string()[0] != '.') files.push_back(item.path());
  std::sort(files.begin(), files.end());
  return files;
}

void replay(const Target& target, const fs::path& folder) {
  for (const fs::path& file : inputs_in(folder)) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    target.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
}

TEST(FuzzInputs, SeedsAndFoundFaultsReplayCleanly) {
  for (const Target& target : kTargets) {
    SCOPED_TRACE(target.name);
    ASSERT_FALSE(inputs_in(kFuzzDir / "corpus" / target.seeds).empty()) << "no seeds for " << target.name;
    replay(target, kFuzzDir / "corpus" / target.seeds);
    replay(target, kFuzzDir / "regressions" / target.name);
  }
}

}  // namespace
