/*
 * Builds the magnitude in 64 bits and clamps it at the first digit that passes the limit, so no
 * run of digits, however long, can overflow.
 */
#include "uci/decimal_text.h"

#include <limits>

namespace kerbo {

int32_t parse_decimal_int(const char* text) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // The magnitude may reach 2147483648 after a minus sign, but only 2147483647 otherwise.
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : std::numeric_limits<int32_t>::max();
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > limit) {
      value = limit;
      break;
    }
  }
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace kerbo
