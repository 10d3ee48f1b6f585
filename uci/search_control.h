// The state of one search shared by the dispatcher, the time rules, the search
// reports and the search block.
#pragma once

#include <cstdint>

namespace kerbo {

struct SearchControl {
  int32_t current_depth = 0;    // iteration the root search started last; 0 at "go"
  uint32_t best_move = 0;       // MoveCode; 0 when none
  uint32_t ponder_move = 0;     // MoveCode; 0 when none
  uint32_t line_end = 0;        // ends the two-move PvLine best_move, ponder_move
  uint32_t move_time = 0;       // ms
  uint32_t pondering = 0;
  int32_t depth_limit = 0;
  uint32_t fixed_limits = 0;    // infinite, mate, nodes, depth or movetime: no clock rules, no book
  uint32_t pv_printed = 0;
  uint32_t last_pv_time = 0;    // ms
  uint32_t go_pending = 0;      // the line just dispatched was a "go"
  uint32_t start_time = 0;      // tick count at the start of the search block
  uint32_t next_info_time = 0;  // ms
  uint32_t easy_move = 0;       // MoveCode; 0 when none
  int32_t mate_moves = 0;
  int32_t score = 0;
  int32_t bound = 0;            // 0 exact, 1 lower bound, 2 upper bound
  uint32_t target_time = 0;     // ms, soft
  uint32_t max_time = 0;        // ms, hard
  uint32_t infinite = 0;
  int32_t reference_score = 0;
  uint64_t info_nodes = 0;
  uint64_t node_limit = 0;
  uint64_t nodes = 0;
  uint32_t debug_mode = 0;
  uint32_t quit_requested = 0;
};

extern SearchControl search_control;

}  // namespace kerbo
