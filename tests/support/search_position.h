// In-process set-up for the search tests: a position from a FEN, a fresh
// table, and a search to a fixed depth with the front end's hooks quiet.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "core/board.h"
#include "core/engine.h"
#include "core/search_flags.h"
#include "core/transposition_table.h"
#include "platform/clock.h"
#include "uci/notation.h"
#include "uci/search_control.h"
#include "uci/search_reports.h"

namespace kerbo::testing {

// Loads the FEN into the engine and prepares its board; gives the side to move.
inline int load_fen(const char* fen) {
  const PositionRecord* record = parse_fen(fen);
  EXPECT_NE(record, nullptr) << fen;
  if (!record) return 0;
  engine_load_record(*record);
  prepare_search(static_cast<int>(engine.side_to_move));
  return static_cast<int>(engine.side_to_move);
}

// A cleared 4 MB table, as after the handshake.
inline void fresh_table() {
  if (hash_table.buckets == nullptr) hash_table.hash_resize(4096);
  hash_table.hash_clear();
}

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

struct ThinkResult {
  uint64_t nodes;
  MoveCode best_move;
  Score score;
  int32_t depth;  // last iteration started
};

// "position fen ..." and "go depth N" on a fresh table, in this process.
inline ThinkResult think(const char* fen, int depth, int multipv = 0, bool keep_table = false) {
  if (!keep_table) fresh_table();
  fixed_depth_control(depth);
  multipv_table.count = multipv;
  if (multipv) multipv_clear(multipv_table);
  load_fen(fen);
  engine.engine_clear_stop();
  engine.engine_think(nullptr, 0, multipv);
  return {engine.engine_node_count(), search_control.best_move, search_control.score,
          search_control.current_depth};
}

}  // namespace kerbo::testing
