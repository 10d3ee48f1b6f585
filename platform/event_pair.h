// Two auto-reset events, "start" and "stop", and a wait for either with a time-out:
// what the ticker thread sleeps on between and during searches.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace kerbo::platform {

class EventPair {
 public:
  enum class Wake { start, stop, timeout };

  // Each signal wakes one wait; a signal given while nobody waits is kept until
  // the next wait takes it. Signalling twice before a wait counts once, and
  // only the last signal is kept: a stop followed at once by a start (one
  // search ending, the next beginning) must leave the ticker running.
  void signal_start();
  void signal_stop();

  // Waits until an event is signalled and resets it; with both signalled, the
  // later one wins. timeout_ms < 0 waits without a time-out.
  Wake wait_either(int32_t timeout_ms);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  Wake pending_ = Wake::timeout;  // timeout: nothing signalled
};

}  // namespace kerbo::platform
