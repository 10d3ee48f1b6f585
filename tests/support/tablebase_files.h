// Sparse table files in a scratch directory of their own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "support/scratch_directory.h"

namespace kerbo::testing {

// `tag` begins the folder's name.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& tag) : folder_("kerbo-tb-" + tag) {}

  const std::string& str() const { return folder_.str(); }
  std::filesystem::path operator/(const std::string& name) const {
    return std::filesystem::path(str()) / name;
  }

  // A file of size bytes (zero where nothing is written) with the given bytes at the given
  // offsets.
  void write(const std::string& name, uint64_t size,
             std::initializer_list<std::pair<uint64_t, int8_t>> bytes = {}) const {
    {
      std::ofstream out(*this / name, std::ios::binary | std::ios::trunc);
      ASSERT_TRUE(out.is_open());
    }
    std::filesystem::resize_file(*this / name, size);
    std::fstream out(*this / name, std::ios::binary | std::ios::in | std::ios::out);
    for (const auto& [offset, value] : bytes) {
      out.seekp(static_cast<std::streamoff>(offset));
      char c = static_cast<char>(value);
      out.write(&c, 1);
    }
    ASSERT_TRUE(out.good());
  }

 private:
  TempFolder folder_;
};

}  // namespace kerbo::testing
