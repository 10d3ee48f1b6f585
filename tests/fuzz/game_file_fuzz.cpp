// libFuzzer target: arbitrary bytes as a game file for "gam" and the file match.
#include "fuzz/xboard_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kerbo::fuzz::game_file_input(data, size);
  return 0;
}
