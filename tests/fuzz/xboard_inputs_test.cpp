// The xboard programs' fuzz seeds and the inputs that once broke them, replayed through the
// fuzzers' entries: the protocol loop, board text, book and Edwards files in 5.09, the game files in 4.27.
#include <gtest/gtest.h>

#include "fuzz/file_entries.h"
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
    {"position_book", "position_book", kerbo::fuzz::position_book_input},
    {"edwards_files", "edwards_files", kerbo::fuzz::edwards_files_input},
#endif
};

TEST(FuzzInputs, XboardSeedsAndFoundFaultsReplayCleanly) { kerbo::fuzz::replay_all(kTargets); }

}  // namespace
