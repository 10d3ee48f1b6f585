// libFuzzer target: arbitrary bytes as an opening-book file.
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kerbo::fuzz::book_input(data, size);
  return 0;
}
