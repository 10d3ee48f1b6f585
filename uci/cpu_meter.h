// The ticker thread and the CPU meter behind the "% CPU" option.
// While a search runs, the ticker raises the poll flag every 10 ms; between
// searches it sleeps. The meter measures the main thread's user time against
// the elapsed time, in per mille of one processor (1000 = one processor busy).
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "core/search_flags.h"
#include "platform/event_pair.h"

namespace kerbo {

// One processor fully busy, in per mille.
inline constexpr uint32_t kFullLoad = 1000;

// (user time) / (elapsed ms): microseconds per millisecond is per mille, at most
// kFullLoad. 0 when no millisecond has passed.
uint32_t cpu_load_per_mille(uint64_t user_us, uint32_t elapsed_ms);

// Whether an average load stays within `limit` percent (100 switches the limit off).
int cpu_load_within(uint32_t load_per_mille, int32_t limit);

class CpuMeter {
 public:
  static constexpr int32_t kTickMs = 10;

  int32_t limit = 100;  // percent of one processor, 10 to 100; 100 is no limit
  uint32_t start_ms = 0;
  uint32_t last_ms = 0;
  uint64_t start_user_us = 0;
  uint64_t last_user_us = 0;

  // cpu_meter_construct: starts the ticker thread idle. It raises `poll_flag`.
  explicit CpuMeter(std::atomic<uint32_t>& poll_flag = search_flags.poll_flag);
  ~CpuMeter();  // cpu_meter_destroy: ends the ticker thread
  CpuMeter(const CpuMeter&) = delete;
  CpuMeter& operator=(const CpuMeter&) = delete;

  // Just before a search: records the start and sets the ticker going.
  void cpu_meter_start();
  // Right after the search: the ticker goes idle.
  void ticker_stop();
  // After the search has handled a tick: the next one comes 10 ms from now.
  void ticker_restart();

  uint32_t cpu_load_since_start() const;
  // The load since the last call (or the start), which then becomes the new reference.
  uint32_t cpu_load_since_last();
  int cpu_within_limit() const;

  uint32_t ticker_running() const { return running_.load(std::memory_order_relaxed); }
  // The system's error number when the ticker thread could not be started (the program
  // cannot run without it), 0 once it runs.
  int ticker_start_error() const { return start_error_; }

 private:
  void ticker_thread_proc();

  std::atomic<uint32_t>& poll_flag_;
  platform::EventPair events_;
  std::atomic<uint32_t> running_{0};  // written by the ticker thread only
  std::atomic<bool> exiting_{false};
  int start_error_ = 0;
  std::thread ticker_;
};

extern CpuMeter cpu_meter;

}  // namespace kerbo
