/*
 * Keeps a single pending signal under a mutex: the signal calls overwrite it, and the wait takes
 * and clears it.
 */
#include "platform/event_pair.h"

#include <chrono>

namespace kerbo::platform {

void EventPair::signal_start() {
  {
    std::lock_guard lock(mutex_);
    pending_ = Wake::start;
  }
  changed_.notify_one();
}

void EventPair::signal_stop() {
  {
    std::lock_guard lock(mutex_);
    pending_ = Wake::stop;
  }
  changed_.notify_one();
}

EventPair::Wake EventPair::wait_either(int32_t timeout_ms) {
  std::unique_lock lock(mutex_);
  // The predicate catches a signal given before the wait began and sends a spurious wake-up back
  // to sleep.
  const auto signalled = [this] { return pending_ != Wake::timeout; };
  if (timeout_ms < 0) {
    changed_.wait(lock, signalled);
  } else if (!changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), signalled)) {
    return Wake::timeout;
  }
  const Wake wake = pending_;
  pending_ = Wake::timeout;
  return wake;
}

}  // namespace kerbo::platform
