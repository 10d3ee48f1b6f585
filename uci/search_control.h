// The state of one search shared by the dispatcher, the time rules, the search
// reports and the search block.
#pragma once

#include <cstdint>

#include "io/search_progress.h"

namespace kerbo {

// The limits and progress (SearchProgress) with the fields of the UCI commands. The
// reference score starts as the engine's score two plies back, or the score of the mate a
// "go mate" asks for, and follows the search's scores below a winning mate.
struct SearchControl : SearchProgress<uint64_t> {
  uint32_t ponder_move = 0;  // MoveCode; 0 when none
  uint32_t line_end = 0;     // ends the two-move PvLine best_move, ponder_move
  uint32_t move_time = 0;    // ms
  uint32_t pondering = 0;
  uint32_t fixed_limits = 0;  // infinite, mate, nodes, depth or movetime: no clock rules, no book
  uint32_t pv_printed = 0;
  uint32_t last_pv_time = 0;    // ms
  uint32_t go_pending = 0;      // the line just dispatched was a "go"
  uint32_t searching = 0;       // a search block runs, from "go" to its "bestmove"
  uint32_t go_waiting = 0;      // a "go" read during the search waits for its "bestmove"
  uint32_t next_info_time = 0;  // ms
  uint32_t easy_move = 0;       // MoveCode; 0 when none
  int32_t mate_moves = 0;
  int32_t bound = 0;  // 0 exact, 1 lower bound, 2 upper bound
  uint32_t infinite = 0;
  uint64_t info_nodes = 0;
  uint64_t node_limit = 0;
  uint32_t debug_mode = 0;
  uint32_t quit_requested = 0;
};

extern SearchControl search_control;

}  // namespace kerbo
