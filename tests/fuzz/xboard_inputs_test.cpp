// The xboard programs' fuzz seeds and the inputs that once broke them, replayed through the
// fuzzers' entries: the protocol loop and board text in 5.09, the game files in 4.27.
#include <gtest/gtest.h>

#include "fuzz/replay.h"
#include "fuzz/xboard_entries.h"

namespace {

using kerbo::fuzz::Target;

const Target kTargets[] = {
#if KERBO_FILE_MATCH
    {"game_file", "game_file", kerbo::fuzz::game_file_input},
#else
    {"xboard_commands", "xboard_commands", kerbo::fuzz::xboard_command_input},
    {"xboard_position", "xboard_position", kerbo::fuzz::xboard_position_input},
#endif
};

TEST(FuzzInputs, XboardSeedsAndFoundFaultsReplayCleanly) { kerbo::fuzz::replay_all(kTargets); }

}  // namespace
