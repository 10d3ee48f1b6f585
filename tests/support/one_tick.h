// Code under test that reads the clock against a start time the test has set back: the
// elapsed time it sees is the one set up only when the clock has not moved in between.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/clock.h"

namespace kerbo::test {

// Runs `step(now)` until one run begins and ends within the same millisecond of the tick
// count, so that a start time of `now - elapsed` set inside it gives the code exactly
// `elapsed`, however long a loaded machine kept the test from running. A run may be
// repeated: the step sets up everything it depends on and checks nothing itself.
template <class Step>
void in_one_tick(Step&& step) {
  for (int run = 0; run < 1000; ++run) {
    const uint32_t now = platform::tick_count_ms();
    step(now);
    if (platform::tick_count_ms() == now) return;
  }
  ADD_FAILURE() << "no run of the step within one millisecond";
}

}  // namespace kerbo::test
