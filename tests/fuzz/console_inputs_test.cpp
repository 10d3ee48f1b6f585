// The console builds' fuzz seeds and the inputs that once broke them, replayed through the
// fuzzers' entries: the words of a game and the .bib books.
#include <gtest/gtest.h>

#include "fuzz/bib_entries.h"
#include "fuzz/console_entries.h"
#include "fuzz/replay.h"

namespace {

using kerbo::fuzz::Target;

const Target kTargets[] = {
    {"console_words", "console_words", kerbo::fuzz::console_words_input},
    {"bib_book", "bib_book", kerbo::fuzz::bib_book_input},
};

TEST(FuzzInputs, ConsoleSeedsAndFoundFaultsReplayCleanly) { kerbo::fuzz::replay_all(kTargets); }

}  // namespace
