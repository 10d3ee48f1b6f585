// libFuzzer target: arbitrary bytes as the settings file Kerbo.ini.
#include "fuzz/io_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kerbo::fuzz::settings_input(data, size);
  return 0;
}
