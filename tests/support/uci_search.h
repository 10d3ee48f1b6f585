// Searches to a fixed depth in this process through the UCI front end's hooks: the set-up
// of search_position.h under the limits of a "go depth N", nothing printed.
#pragma once

#include "platform/clock.h"
#include "support/search_position.h"
#include "uci/search_control.h"
#include "uci/search_reports.h"

namespace kerbo::testing {

// The limits of a "go depth N" that the hooks read; nothing is printed.
inline void fixed_depth_control(int depth) {
  SearchControl& sc = search_control;
  sc = SearchControl{};
  sc.fixed_limits = 1;
  sc.depth_limit = depth;
  sc.start_time = platform::tick_count_ms();
  sc.next_info_time = 1000;
  pv_lines_enabled = 0;
  multipv_table.count = 0;
}

// "position fen ..." and "go depth N" on a fresh table, in this process.
inline ThinkResult think(const char* fen, int depth, int multipv = 0, bool keep_table = false) {
  if (!keep_table) fresh_table();
  fixed_depth_control(depth);
  multipv_table.count = multipv;
  if (multipv) multipv_clear(multipv_table);
  search_fen(fen, multipv);
  return {engine.engine_node_count(), search_control.best_move, search_control.score,
          search_control.current_depth};
}

}  // namespace kerbo::testing
