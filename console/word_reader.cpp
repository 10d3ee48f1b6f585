/*
 * Reads standard input character by character into one static buffer, looping until a word fits or
 * the input ends.
 */
#include "console/word_reader.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console_key.h"

namespace kerbo {

namespace {

char word[kWbWordBufferSize];

bool is_blank(int c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

const char* wb_read_word() {
  for (;;) {
    int c = std::getc(stdin);
    while (c != EOF && is_blank(c)) c = std::getc(stdin);
    // A word cut short by the end of input is still returned; null comes on the next call.
    if (c == EOF) return nullptr;
    int n = 0;
    bool too_long = false;
    for (; c != EOF && !is_blank(c); c = std::getc(stdin)) {
      // Keeps one place for the terminator, so 1023 characters fit.
      if (n + 1 < kWbWordBufferSize)
        word[n++] = static_cast<char>(c);
      else
        too_long = true;
    }
    word[n] = '\0';
    if (too_long) continue;
    if (std::strcmp(word, "quit") == 0) std::exit(1);
    return word;
  }
}

bool wb_wait_for_key() { return platform::wait_for_key_press(stdin) != EOF; }

}  // namespace kerbo
