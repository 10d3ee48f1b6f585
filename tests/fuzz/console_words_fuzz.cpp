// libFuzzer target: arbitrary bytes as the words of the console builds' game.
#include "fuzz/console_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kerbo::fuzz::console_words_input(data, size);
  return 0;
}
