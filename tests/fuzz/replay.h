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
#include <sstream>
#include <string>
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

// A target's longest input, its max_len in targets.txt; 0 where it has none.
inline size_t max_len_of(const std::string& name) {
  std::ifstream rows(kFuzzDir / "targets.txt");
  for (std::string row; std::getline(rows, row);) {
    std::istringstream words(row);
    std::string word[5];
    for (std::string& w : word) words >> w;
    if (word[0] == name && word[4] != "-") return std::stoul(word[4]);
  }
  return 0;
}

// Each target's seeds (it must have some), then its found inputs. A seed longer than the
// target's max_len would be cut, by the fuzzer and by the harness alike, and its long line
// never reach the reader whole.
template <size_t N>
void replay_all(const Target (&targets)[N]) {
  for (const Target& target : targets) {
    SCOPED_TRACE(target.name);
    ASSERT_FALSE(inputs_in(kFuzzDir / "corpus" / target.seeds).empty()) << "no seeds for " << target.name;
    if (const size_t max_len = max_len_of(target.name)) {
      for (const std::filesystem::path& seed : inputs_in(kFuzzDir / "corpus" / target.seeds)) {
        EXPECT_LE(std::filesystem::file_size(seed), max_len) << seed << " is longer than the max_len";
      }
    }
    replay(target, kFuzzDir / "corpus" / target.seeds);
    replay(target, kFuzzDir / "regressions" / target.name);
  }
}

}  // namespace kerbo::fuzz
