// The replay of the fuzz targets' inputs in the normal test suite: every seed of a target
// and every input that once broke it, through the same entry the fuzzer calls. Each
// front end's replay test lists its targets and hands them to replay_all.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace kerbo::fuzz {

using Entry = void (*)(const uint8_t*, size_t);

struct Target {
  const char* name;   // its folder of found inputs
  const char* seeds;  // its folder of seeds
  Entry entry;
};

inline const std::filesystem::path kFuzzDir = std::filesystem::path(__FILE__).parent_path();

// Files of one folder in name order, so a failure names the same file every run.
inline std::vector<std::filesystem::path> inputs_in(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(folder))
    for (const auto& item : std::filesystem::directory_iterator(folder))
      if (item.is_regular_file() && item.path().filename().string()[0] != '.') files.push_back(item.path());
  std::sort(files.begin(), files.end());
  return files;
}

inline void replay(const Target& target, const std::filesystem::path& folder) {
  for (const std::filesystem::path& file : inputs_in(folder)) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    target.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
}

// Each target's seeds (it must have some), then its found inputs.
template <size_t N>
void replay_all(const Target (&targets)[N]) {
  for (const Target& target : targets) {
    SCOPED_TRACE(target.name);
    ASSERT_FALSE(inputs_in(kFuzzDir / "corpus" / target.seeds).empty()) << "no seeds for " << target.name;
    replay(target, kFuzzDir / "corpus" / target.seeds);
    replay(target, kFuzzDir / "regressions" / target.name);
  }
}

}  // namespace kerbo::fuzz
