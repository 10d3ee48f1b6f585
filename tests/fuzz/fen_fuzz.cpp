// libFuzzer target: FEN text into the game record and the engine.
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kerbo::fuzz::fen_input(data, size);
  return 0;
}
