// libFuzzer target: arbitrary bytes as an opening-book file, for the book reader alone
// (book_fuzz also has the engine choose from a book it builds, and runs far slower).
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kerbo::fuzz::book_file_input(data, size);
  return 0;
}
