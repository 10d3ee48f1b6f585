// The "go" command: its limits into the search control.
#pragma once

#include <cstdint>

namespace kerbo {

// Fills the search control from a "go" line; a clock-controlled search also gets its
// target and maximum time.
void uci_go(const char* line);

// The number in the word after the keyword that `text` starts with: the text after the
// first blank, read as atoi reads it; 0 when no blank follows.
int32_t parse_int_after_keyword(const char* text);

}  // namespace kerbo
