// The stand-in front end of the core's tests: it answers every hook of core/hooks.h, stops
// a search after a fixed depth and keeps the last root result for the test to read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/types.h"

namespace kerbo::testing {

struct StubFrontEnd {
  int32_t depth_limit = 0;   // the search stops before an iteration deeper than this
  uint64_t node_limit = 0;   // the poll stops the search at this count (0: none)
  int infinite = 0;          // is_infinite's answer
  int32_t depth = 0;         // last iteration started
  int32_t asked_depth = 0;   // last iteration the search asked to start, one refused included
  MoveCode best_move = 0;    // first move of the last root result
  MoveCode ponder_move = 0;  // its second move
  Score score = 0;
  int32_t bound = 0;
  int results = 0;     // root results reported
  int pv_length = 0;   // moves of the last root result's line
  uint64_t nodes = 0;  // last node count reported
  MoveCode easy_move = 0;
  std::vector<std::string> diagnostics;  // lines the core sent
  std::vector<std::string> log_lines;    // lines the core sent to the log
  // The older front ends' hooks.
  const MoveListEntry* book_move = nullptr;  // root_book_move's answer
  int drawn_roots = 0;                       // on_drawn_root calls
  int searches_done = 0;                     // on_search_done calls
  int researches = 0;                        // on_root_research calls
  uint64_t polls = 0;                        // search_poll calls
  uint64_t first_poll_nodes = 0;             // node count at the first poll
};

extern StubFrontEnd stub;

// A fresh stand-in that stops after `depth` iterations.
void stub_reset(int32_t depth_limit);

}  // namespace kerbo::testing
