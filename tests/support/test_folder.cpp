// The running test's folder (support/scratch_directory.h), apart from the folders themselves:
// the fuzz targets use those without GoogleTest.
#include <gtest/gtest.h>

#include <memory>

#include "support/scratch_directory.h"

namespace kerbo {
namespace {

// Holds the running test's folder and removes it when the test ends; GoogleTest owns the
// listener and deletes it (and so any folder left) when the process ends.
class TestFolders : public ::testing::EmptyTestEventListener {
 public:
  const std::string& of_running_test() {
    if (!folder_) folder_ = std::make_unique<TempFolder>("kerbo-test");
    return folder_->str();
  }
  void OnTestEnd(const ::testing::TestInfo&) override { folder_.reset(); }

 private:
  std::unique_ptr<TempFolder> folder_;
};

}  // namespace

const std::string& test_folder() {
  static TestFolders* const folders = [] {
    auto* listener = new TestFolders;
    ::testing::UnitTest::GetInstance()->listeners().Append(listener);
    return listener;
  }();
  return folders->of_running_test();
}

}  // namespace kerbo
