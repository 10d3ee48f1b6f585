// Sparse table files in a scratch directory of their own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

namespace kerbo::testing {

class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("kerbo-tb-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + tag);
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  std::string str() const { return path_.string(); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // A file of size bytes (zero where nothing is written) with the given bytes at the given
  // offsets.
  void write(const std::string& name, uint64_t size,
             std::initializer_list<std::pair<uint64_t, int8_t>> bytes = {}) const {
    {
      std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
      ASSERT_TRUE(out.is_open());
    }
    std::filesystem::resize_file(path_ / name, size);
    std::fstream out(path_ / name, std::ios::binary | std::ios::in | std::ios::out);
    for (const auto& [offset, value] : bytes) {
      out.seekp(static_cast<std::streamoff>(offset));
      char c = static_cast<char>(value);
      out.write(&c, 1);
    }
    ASSERT_TRUE(out.good());
  }

 private:
  std::filesystem::path path_;
};

}  // namespace kerbo::testing
