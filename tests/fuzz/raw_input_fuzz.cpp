// libFuzzer target: bytes through a pipe to the raw line reader, in its UCI and xboard forms.
#include "fuzz/io_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kerbo::fuzz::raw_input_input(data, size);
  return 0;
}
