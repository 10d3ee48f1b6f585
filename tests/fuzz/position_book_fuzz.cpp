// libFuzzer target: the bytes as the xboard builds' Kerbo.boo (32-byte records), opened and looked up.
#include "fuzz/file_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kerbo::fuzz::position_book_input(data, size);
  return 0;
}
