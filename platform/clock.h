// Millisecond tick count and sleep.
#pragma once

#include <cstdint>

namespace kerbo::platform {

// Milliseconds since an arbitrary start; wraps at 2^32, so differences are taken in
// unsigned 32-bit arithmetic.
uint32_t tick_count_ms();

void sleep_ms(uint32_t ms);

}  // namespace kerbo::platform
