/*
 * Asks getrusage about the calling thread alone and joins the seconds and microseconds of its user
 * time.
 */
#include "platform/thread_time.h"

#include <sys/resource.h>

namespace kerbo::platform {

uint64_t main_thread_user_time_us() {
  rusage usage{};
  if (getrusage(RUSAGE_THREAD, &usage) != 0) return 0;
  return static_cast<uint64_t>(usage.ru_utime.tv_sec) * 1000000u +
         static_cast<uint64_t>(usage.ru_utime.tv_usec);
}

}  // namespace kerbo::platform
