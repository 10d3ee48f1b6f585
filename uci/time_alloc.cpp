#include "uci/time_alloc.h"

#include <cstdio>

#include "core/build_config.h"
#include "uci/search_control.h"
#include "io/send_line.h"

namespace kerbo {

// The products are taken in 64 bits: four targets of a clock or an increment of weeks
// must not wrap round to a small maximum.
void time_alloc_movestogo(uint32_t moves_to_go, uint32_t usable) {
  uint32_t target = usable / moves_to_go;
  uint64_t max_time = 4 * uint64_t{target};
  // What is left after this move must still give half a target to each further move.
  const uint64_t keep_for_others = uint64_t{target / 2} * (moves_to_go - 1);
  if (max_time > usable - keep_for_others) max_time = usable - keep_for_others;
  if (target > max_time / 2) target = static_cast<uint32_t>(max_time / 2);
  search_control.target_time = target;
  search_control.max_time = static_cast<uint32_t>(max_time);
  if constexpr (build::kClockReserve2s) {
    char text[64];
    std::snprintf(text, sizeof text, "info string temps = %d %d", static_cast<int32_t>(target),
                  static_cast<int32_t>(max_time));
    send_line(text);
  }
}

void time_alloc_sudden_death(uint32_t usable, uint32_t increment) {
  // A pondering search may use a little more: the opponent's thinking time is ours too.
  uint64_t target = (search_control.pondering != 0 ? usable / 32 : usable / 40) + uint64_t{increment / 2};
  uint64_t max_time = 4 * target;
  if (max_time > usable) max_time = usable;
  if (target > max_time / 2) target = max_time / 2;
  search_control.target_time = static_cast<uint32_t>(target);
  search_control.max_time = static_cast<uint32_t>(max_time);
}

}  // namespace kerbo
