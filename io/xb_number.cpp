/*
 * Parses a decimal number in 64 bits and clamps it to the 32-bit range of its sign.
 */
#include "io/xb_number.h"

#include <limits>

namespace kerbo {

int32_t xb_atoi(const char* text) {
  if (text == nullptr) return 0;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : std::numeric_limits<int32_t>::max();
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Clamping at each digit keeps value at 2147483648 or less, so the next multiplication by ten
    // cannot overflow, however many digits follow.
    if (value > limit) value = limit;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace kerbo
