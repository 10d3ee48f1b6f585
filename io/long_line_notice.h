// The report of an input line too long to be read whole: such a line is dropped, never
// carried out in pieces (a piece could read as another command).
#pragma once

#include <cstddef>

namespace kerbo {

// How much of a dropped line's start the report shows.
inline constexpr size_t kShownOfLongLine = 40;

// Sends "info string line ignored, longer than LONGEST characters: START...".
void send_long_line_notice(size_t longest, const char* start);

}  // namespace kerbo
