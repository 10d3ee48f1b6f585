// The seeds of the .bib book target and every input that once broke it, replayed through
// the entry the fuzzer uses.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/bib_entries.h"
#include "fuzz/replay.h"

namespace kerbo::fuzz {
namespace {

TEST(FuzzBibInputs, SeedsAndFoundFaultsReplayCleanly) {
  const std::filesystem::path fuzz_dir = std::filesystem::path(__FILE__).parent_path();
  ASSERT_FALSE(inputs_in(fuzz_dir / "corpus" / "bib_book").empty()) << "no seeds";
  replay(bib_book_input, fuzz_dir / "corpus" / "bib_book");
  replay(bib_book_input, fuzz_dir / "regressions" / "bib_book");
}

}  // namespace
}  // namespace kerbo::fuzz
