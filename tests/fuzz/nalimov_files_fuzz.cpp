// libFuzzer target: the bytes as Nalimov-style table files, registered and probed by the tablebase kit.
#include "fuzz/file_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kerbo::fuzz::nalimov_files_input(data, size);
  return 0;
}
