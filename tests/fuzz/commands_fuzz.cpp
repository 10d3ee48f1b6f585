// libFuzzer target: arbitrary bytes as the engine's command lines.
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kerbo::fuzz::command_input(data, size);
  return 0;
}
