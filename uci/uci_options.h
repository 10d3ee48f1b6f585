// The engine's UCI options: their announcement lines, stored values and handlers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kerbo {

struct UciOptionTable {
  static constexpr size_t kMaxPathLength = 263;

  int32_t nalimov_cache_mb = 4;
  char nalimov_path[kMaxPathLength + 1] = "c:\\";  // tablebases stay off until a different path comes
  uint32_t own_book = 1;
  int32_t multipv_lines = 0;  // 0 and 1 both mean a single line
};

extern UciOptionTable uci_options;

// The option lines of the handshake, in their order.
void send_option_lines();

// Applies the text after "setoption name ". Gives 1 when it named an option, else 0.
int uci_setoption(const char* text);

}  // namespace kerbo
