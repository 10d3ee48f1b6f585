// The seeds of the io readers' fuzz targets and every input that once broke one of them,
// replayed through the same entries the fuzzers use, in both programs that fuzz them.
#include <gtest/gtest.h>

#include "fuzz/io_entries.h"
#include "fuzz/replay.h"

namespace {

using kerbo::fuzz::Target;

const Target kTargets[] = {
    {"raw_input", "raw_input", kerbo::fuzz::raw_input_input},
    {"settings", "settings", kerbo::fuzz::settings_input},
};

TEST(FuzzInputs, IoSeedsAndFoundFaultsReplayCleanly) { kerbo::fuzz::replay_all(kTargets); }

}  // namespace
