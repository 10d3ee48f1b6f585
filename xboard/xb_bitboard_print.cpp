/*
 * Prints a 64-square set from two halves, with high supplying squares 32 to 63 and a newline put
 * before each rank.
 */
#include "core/build_config.h"
#if KERBO_XB_BITBOARD_PRINT

#include <cstdio>

#include "xboard/xb_core_functions.h"

namespace kerbo {

void xb_print_bitboard(uint32_t low, uint32_t high) {
  const uint64_t set = uint64_t{high} << 32 | low;
  for (Square s = 0; s < 64; ++s) {
    if (s % 8 == 0) std::printf("\n");
    std::printf("%c", (set >> s & 1) != 0 ? 'X' : '-');
  }
}

}  // namespace kerbo

#endif  // KERBO_XB_BITBOARD_PRINT
