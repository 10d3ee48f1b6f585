// Decimal numbers in command text.
#pragma once

#include <cstdint>

namespace kerbo {

// The C library's atoi rules (leading white space, an optional sign, digits up to the
// first other character, 0 without digits), except that a number beyond the 32-bit
// range gives the nearest limit instead of undefined behaviour.
int32_t parse_decimal_int(const char* text);

}  // namespace kerbo
