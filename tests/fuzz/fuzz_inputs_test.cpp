// The fuzzers' seed inputs and every input that once broke the engine, replayed through
// the same entries the fuzzers use; under the sanitize preset they run with ASan and UBSan.
#include <gtest/gtest.h>

#include "fuzz/file_entries.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/replay.h"

namespace {

using kerbo::fuzz::Target;

const Target kTargets[] = {
    {"fen", "fen", kerbo::fuzz::fen_input},
    {"book", "book", kerbo::fuzz::book_input},
    {"book_file", "book", kerbo::fuzz::book_file_input},
    {"commands", "commands", kerbo::fuzz::command_input},
    {"nalimov_files", "nalimov_files", kerbo::fuzz::nalimov_files_input},
};

TEST(FuzzInputs, SeedsAndFoundFaultsReplayCleanly) { kerbo::fuzz::replay_all(kTargets); }

}  // namespace
