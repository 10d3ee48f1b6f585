// The console builds' fuzz seeds and the inputs that once broke them, replayed through the
// fuzzers' entries: the words of a game and the .bib books.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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

// The console entry cuts its input at the word "quit" as the word reader reads it, and only
// there: a cut anywhere else hands the program a "quit" it would not have read, or keeps one
// it would, and the run ends in the middle of an input.
TEST(FuzzInputs, ConsoleInputIsCutAtTheWordQuitAlone) {
  struct Case {
    std::string input;
    std::string kept;
  };
  const std::string too_long = std::string("quit\0", 5) + std::string(1019, 'x');  // 1024 bytes: passed over
  const Case cases[] = {
      {"quitquit", "quitquit"},
      {"d2d4 quitquit", "d2d4 quitquit"},
      {"e2e4 quitx quit", "e2e4 quitx "},
      {"abcquit quit", "abcquit "},
      {"e2e4 quit e7e5", "e2e4 "},
      {"quit", ""},
      {"e2e4\n\tquit\r\n", "e2e4\n\t"},
      {std::string("g1f3 quit\0x e2e4", 17), "g1f3 "},  // a NUL ends the word's text
      {std::string("g1f3 x\0quit", 12), std::string("g1f3 x\0quit", 12)},
      {too_long + " e2e4", too_long + " e2e4"},
      {too_long.substr(1) + " quit", too_long.substr(1) + " "},
  };
  for (const Case& c : cases) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.input.data());
    EXPECT_EQ(kerbo::fuzz::words_before_quit(bytes, c.input.size()), c.kept) << c.input;
  }
  // A key wait eats the byte where the input stands: "xquit" then reads as "quit".
  EXPECT_TRUE(kerbo::fuzz::next_word_is_quit("e2e4 xquit", 6));
  EXPECT_FALSE(kerbo::fuzz::next_word_is_quit("e2e4 xquit", 5));
  EXPECT_FALSE(kerbo::fuzz::next_word_is_quit("e2e4 xquit", 11));
}

}  // namespace
