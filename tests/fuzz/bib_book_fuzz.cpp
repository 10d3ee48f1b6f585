// libFuzzer target: the bytes as the console builds' .bib books (40-byte records), opened and looked up.
#include "fuzz/bib_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kerbo::fuzz::bib_book_input(data, size);
  return 0;
}
