// Processor time used by the engine's main thread.
#pragma once

#include <cstdint>

namespace kerbo::platform {

// User-mode time of the calling thread in microseconds, 0 when it cannot be read.
// The engine calls it on its main thread only, so this is the main thread's time.
uint64_t main_thread_user_time_us();

}  // namespace kerbo::platform
