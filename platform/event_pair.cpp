#include "platform/event_pair.h"

#include <chrono>

namespace kerbo::platform {

void EventPair::signal_start() {
  {
    std::lock_guard lock(mutex_);
    start_ = true;
  }
  changed_.notify_one();
}

void EventPair::signal_stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_one();
}

EventPair::Wake EventPair::wait_either(int32_t timeout_ms) {
  std::unique_lock lock(mutex_);
  const auto signalled = [this] { return start_ || stop_; };
  if (timeout_ms < 0) {
    changed_.wait(lock, signalled);
  } else if (!changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), signalled)) {
    return Wake::timeout;
  }
  if (start_) {
    start_ = false;
    return Wake::start;
  }
  stop_ = false;
  return Wake::stop;
}

}  // namespace kerbo::platform
