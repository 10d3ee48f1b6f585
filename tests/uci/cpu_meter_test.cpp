#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

#include "platform/clock.h"
#include "uci/cpu_meter.h"

namespace {

using kerbo::CpuMeter;
namespace platform = kerbo::platform;

// Waits up to `ms` for the flag; gives whether it came.
bool flag_within(const std::atomic<uint32_t>& flag, uint32_t ms) {
  const uint32_t start = platform::tick_count_ms();
  while (flag.load() == 0) {
    if (platform::tick_count_ms() - start > ms) return false;
    platform::sleep_ms(1);
  }
  return true;
}

// At most one processor: the clocks' steps can show more time used than passed.
TEST(CpuMeter, LoadIsUserMicrosecondsPerElapsedMillisecond) {
  struct Case {
    uint64_t user_us;
    uint32_t ms;
    uint32_t load;
  };
  for (const Case& c :
       {Case{0, 0, 0}, Case{5000, 0, 0}, Case{500000, 1000, 500}, Case{1000, 1, 1000}, Case{999, 1000, 0},
        Case{2999, 3, 999}, Case{1009, 1, 1000}, Case{3051, 3, 1000}, Case{UINT64_MAX, 1, 1000}}) {
    EXPECT_EQ(kerbo::cpu_load_per_mille(c.user_us, c.ms), c.load) << c.user_us << " " << c.ms;
  }
}

TEST(CpuMeter, LimitIsTenPerMillePerPercent) {
  struct Case {
    uint32_t load;
    int32_t limit;
    int within;
  };
  for (const Case& c : {Case{1000000, 100, 1}, Case{500, 50, 1}, Case{501, 50, 0}, Case{0, 10, 1},
                        Case{100, 10, 1}, Case{101, 10, 0}, Case{990, 99, 1}, Case{991, 99, 0}}) {
    EXPECT_EQ(kerbo::cpu_load_within(c.load, c.limit), c.within) << c.load << " " << c.limit;
  }
}

// The node head's throttle: work, and sleep 1 ms at a time while over the limit.
TEST(CpuMeter, ThrottleHoldsTheAverageNearTheLimit) {
  std::atomic<uint32_t> flag{0};
  CpuMeter meter(flag);
  meter.limit = 50;
  meter.cpu_meter_start();
  volatile uint64_t sink = 0;
  uint32_t sleeps = 0;
  while (platform::tick_count_ms() - meter.start_ms < 400) {
    for (int i = 0; i < 20000; ++i) sink = sink + static_cast<uint64_t>(i);
    while (!meter.cpu_within_limit()) {
      platform::sleep_ms(1);
      ++sleeps;
    }
  }
  meter.ticker_stop();
  const uint32_t load = meter.cpu_load_since_start();
  // A busy machine may give the loop less than the limit, and then it never needs to sleep;
  // what must hold either way is that the average stays near the limit or below it.
  EXPECT_LE(load, 600u);
  if (sleeps == 0) {
    EXPECT_LE(load, 550u);
  }

  meter.limit = 100;  // no limit: never over it, whatever the load
  EXPECT_EQ(meter.cpu_within_limit(), 1);
}

TEST(CpuMeter, TickerTicksOnlyDuringASearch) {
  std::atomic<uint32_t> flag{0};
  CpuMeter meter(flag);
  platform::sleep_ms(40);
  EXPECT_EQ(flag.load(), 0u) << "idle ticker raised the flag";

  const uint32_t start = platform::tick_count_ms();
  meter.cpu_meter_start();
  ASSERT_TRUE(flag_within(flag, 2000));
  // The first tick comes 10 ms after the start (a little under for the clock's steps).
  EXPECT_GE(platform::tick_count_ms() - start, 8u);
  flag.store(0);
  ASSERT_TRUE(flag_within(flag, 2000));  // and then again

  // Once the ticker has taken the stop, it raises the flag no more.
  meter.ticker_stop();
  const uint32_t stopping = platform::tick_count_ms();
  while (meter.ticker_running() != 0 && platform::tick_count_ms() - stopping < 2000) platform::sleep_ms(1);
  ASSERT_EQ(meter.ticker_running(), 0u) << "the ticker did not take the stop";
  flag.store(0);
  platform::sleep_ms(50);
  EXPECT_EQ(flag.load(), 0u) << "stopped ticker raised the flag";
}

TEST(CpuMeter, StartRightAfterStopLeavesTheTickerRunning) {
  std::atomic<uint32_t> flag{0};
  CpuMeter meter(flag);
  meter.cpu_meter_start();
  for (int i = 0; i < 50; ++i) {
    meter.ticker_stop();      // one search ends ...
    meter.cpu_meter_start();  // ... and the next begins before the ticker woke up
  }
  platform::sleep_ms(30);
  flag.store(0);
  EXPECT_TRUE(flag_within(flag, 2000)) << "ticker left idle during a search";
  EXPECT_EQ(meter.ticker_running(), 1u);
  meter.ticker_stop();
}

}  // namespace
