/*
 * Builds the notice in a fixed buffer, which snprintf cannot overrun, and passes it on as a single
 * line.
 */
#include "io/long_line_notice.h"

#include <cstdio>

#include "io/send_line.h"

namespace kerbo {

void send_long_line_notice(size_t longest, const char* start) {
  char text[128];
  std::snprintf(text, sizeof text, "info string line ignored, longer than %zu characters: %.*s...", longest,
                static_cast<int>(kShownOfLongLine), start);
  send_line(text);
}

}  // namespace kerbo
