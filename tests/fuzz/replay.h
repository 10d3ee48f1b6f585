// What the replay tests share: the inputs of a folder, and each of them run through a fuzz
// target's entry (under the sanitize preset with ASan and UBSan).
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

// Files of one folder in name order, so a failure names the same file every run.
inline std::vector<std::filesystem::path> inputs_in(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(folder))
    for (const auto& item : std::filesystem::directory_iterator(folder))
      if (item.is_regular_file() && item.path().filename().string()[0] != '.') files.push_back(item.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Every file of the folder through the entry; a failure is traced to its file.
inline void replay(Entry entry, const std::filesystem::path& folder) {
  for (const std::filesystem::path& file : inputs_in(folder)) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
}

}  // namespace kerbo::fuzz
