// The core's outward calls that the UCI front end answers outside its reports and poll.
#include "core/build_config.h"
#include "core/hooks.h"
#include "io/send_line.h"
#include "uci/cpu_meter.h"

namespace kerbo {

// Without a ticker (before 5.40) there is no throttle and no tick to restart.
int cpu_within_limit() {
  if constexpr (build::kHasTicker) return cpu_meter.cpu_within_limit();
  return 1;
}

void ticker_restart() {
  if constexpr (build::kHasTicker) cpu_meter.ticker_restart();
}

void send_diagnostic_line(const char* text) { send_line(text); }

}  // namespace kerbo
