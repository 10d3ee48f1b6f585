// libFuzzer target: arbitrary bytes as a board line of the "fen" suite or the file match.
#include "fuzz/xboard_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kerbo::fuzz::xboard_position_input(data, size);
  return 0;
}
