// libFuzzer target: the bytes as Edwards table files, probed on positions of their class.
#include "fuzz/file_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kerbo::fuzz::edwards_files_input(data, size);
  return 0;
}
