// The seeds of the file targets and every input that once broke one, replayed through the
// entries the fuzzers use, each in the program its row of targets.txt names.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "fuzz/file_entries.h"
#include "fuzz/replay.h"

namespace kerbo::fuzz {
namespace {

struct Target {
  const char* name;     // its folder of seeds and of found inputs
  const char* program;  // as in targets.txt
  Entry entry;
};

const Target kTargets[] = {
    {"position_book", "kerbo509", position_book_input},
    {"edwards_files", "kerbo509", edwards_files_input},
    {"nalimov_files", "kerbo", nalimov_files_input},
};

TEST(FuzzFileInputs, SeedsAndFoundFaultsReplayCleanly) {
  const std::filesystem::path fuzz_dir = std::filesystem::path(__FILE__).parent_path();
  int replayed = 0;
  for (const Target& target : kTargets) {
    if (std::strcmp(target.program, KERBO_PROGRAM) != 0) continue;
    SCOPED_TRACE(target.name);
    ASSERT_FALSE(inputs_in(fuzz_dir / "corpus" / target.name).empty()) << "no seeds for " << target.name;
    replay(target.entry, fuzz_dir / "corpus" / target.name);
    replay(target.entry, fuzz_dir / "regressions" / target.name);
    ++replayed;
  }
  EXPECT_GT(replayed, 0) << "no file target of " KERBO_PROGRAM;
}

}  // namespace
}  // namespace kerbo::fuzz
