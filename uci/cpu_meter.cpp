#include "core/build_config.h"
#if KERBO_TICKER

#include "uci/cpu_meter.h"

#include <cerrno>
#include <new>
#include <system_error>

#include "platform/clock.h"
#include "platform/single_heap.h"
#include "platform/thread_time.h"

namespace kerbo {

CpuMeter cpu_meter;

uint32_t cpu_load_per_mille(uint64_t user_us, uint32_t elapsed_ms) {
  if (elapsed_ms == 0) return 0;
  // The two clocks step apart (a tick count in whole milliseconds, the thread's time in
  // microseconds), so a short interval can show more time used than passed: one thread
  // never uses more than one processor.
  const uint64_t load = user_us / elapsed_ms;
  return load < kFullLoad ? static_cast<uint32_t>(load) : kFullLoad;
}

int cpu_load_within(uint32_t load_per_mille, int32_t limit) {
  if (limit == 100) return 1;
  return static_cast<int32_t>(load_per_mille) <= 10 * limit ? 1 : 0;
}

namespace {

// User time since a reference point; a clock that reads 0 after a failure
// gives 0, not a wrapped huge value.
uint64_t used_since(uint64_t reference_us) {
  const uint64_t now = platform::main_thread_user_time_us();
  return now > reference_us ? now - reference_us : 0;
}

}  // namespace

CpuMeter::CpuMeter(std::atomic<uint32_t>& poll_flag) : poll_flag_(poll_flag) {
  // The builds without a ticker poll from the search by counting nodes.
  // Built before main, where a thrown error could only abort: a thread the system refuses
  // (an address-space limit too tight for its stack) is kept for main to report.
  if constexpr (build::kHasTicker) {
    platform::keep_single_heap();
    try {
      ticker_ = std::thread([this] { ticker_thread_proc(); });
    } catch (const std::system_error& error) {
      start_error_ = error.code().value() ? error.code().value() : EAGAIN;
    } catch (const std::bad_alloc&) {
      start_error_ = ENOMEM;
    }
  }
}

CpuMeter::~CpuMeter() {
  if (!ticker_.joinable()) return;
  exiting_.store(true);
  events_.signal_stop();
  ticker_.join();
}

void CpuMeter::ticker_thread_proc() {
  for (;;) {
    const int32_t timeout = running_.load(std::memory_order_relaxed) ? kTickMs : -1;
    const platform::EventPair::Wake wake = events_.wait_either(timeout);
    if (exiting_.load()) return;
    switch (wake) {
      case platform::EventPair::Wake::start:
        running_.store(1, std::memory_order_relaxed);  // the 10 ms count starts afresh
        break;
      case platform::EventPair::Wake::stop: running_.store(0, std::memory_order_relaxed); break;
      default: poll_flag_.store(1, std::memory_order_relaxed); break;
    }
  }
}

void CpuMeter::cpu_meter_start() {
  start_ms = last_ms = platform::tick_count_ms();
  start_user_us = last_user_us = platform::main_thread_user_time_us();
  events_.signal_start();
}

void CpuMeter::ticker_stop() { events_.signal_stop(); }

void CpuMeter::ticker_restart() { events_.signal_start(); }

uint32_t CpuMeter::cpu_load_since_start() const {
  const uint32_t now = platform::tick_count_ms();
  if (now == start_ms) return 0;
  return cpu_load_per_mille(used_since(start_user_us), now - start_ms);
}

uint32_t CpuMeter::cpu_load_since_last() {
  const uint32_t now = platform::tick_count_ms();
  if (now == last_ms) return 0;
  const uint64_t user = platform::main_thread_user_time_us();
  const uint32_t load = cpu_load_per_mille(user > last_user_us ? user - last_user_us : 0, now - last_ms);
  last_ms = now;
  last_user_us = user;
  return load;
}

int CpuMeter::cpu_within_limit() const {
  if (limit == 100) return 1;  // no limit: not even measured
  return cpu_load_within(cpu_load_since_start(), limit);
}

}  // namespace kerbo

#endif  // KERBO_TICKER
