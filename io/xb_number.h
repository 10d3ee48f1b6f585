// Numbers in command lines, settings and game files, read as the C library's atoi reads
// them: blanks first, an optional sign, then digits up to the first other character.
#pragma once

#include <cstdint>

namespace kerbo {

// 0 when no digit follows; a value beyond 32 bits gives the nearest 32-bit limit, as the
// C library of the original platform does, instead of overflowing.
int32_t xb_atoi(const char* text);

}  // namespace kerbo
