// The limits and progress of one search, the part that the search controls of the UCI and
// the xboard front ends keep alike. Each control is this record and the fields of its own
// protocol; the UCI control counts nodes in 64 bits, the xboard control in 32.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

template <typename NodeCount>
struct SearchProgress {
  int32_t depth_limit = 0;    // the deepest iteration to run; 0 for none
  uint32_t start_time = 0;    // tick count (ms) at the start of the search
  uint32_t target_time = 0;   // ms, the soft limit that the stop rules weigh
  uint32_t max_time = 0;      // ms, the hard limit
  int32_t current_depth = 0;  // the iteration started last; 0 before the first
  MoveCode best_move = 0;     // best root move so far; 0 when none
  Score score = 0;            // of the last root result, from the side to move
  Score reference_score = 0;  // what the stop rules compare the score with
  NodeCount nodes = 0;        // the node count the core reported last
};

}  // namespace kerbo
