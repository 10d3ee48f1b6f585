// libFuzzer target: arbitrary bytes as xboard command lines.
#include "fuzz/xboard_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kerbo::fuzz::xboard_command_input(data, size);
  return 0;
}
