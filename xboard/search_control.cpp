#include "xboard/search_control.h"

#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/console_keys.h"
#include "xboard/coordinate_notation.h"
#include "xboard/fen_text.h"
#include "xboard/game_record.h"
#include "xboard/log_file.h"
#include "xboard/move_text.h"
#include "xboard/test_result.h"
#include "xboard/thinking_output.h"

namespace kerbo {

XbSearchControl xb_control;

namespace {

constexpr Score kMateFound = 28000;
// A best score this close below the previous one still lets a search stop once its time is up.
constexpr Score kScoreSlack = 20;

// The search-done hook has finished its work for this search: a second call (after a mate
// found at a root result, say) changes nothing.
bool search_done = false;

bool in_test_modes() { return xb_control.test_mode != 0 || xb_control.single_mode != 0; }

// The engine has to answer on its own clock: the stop rules of the time budget apply.
bool on_own_clock() { return xb_plays_a_game() != 0 && xb_engine_to_move() != 0; }

const char* best_move_san() {
  if (xb_control.best_move == 0) return "";
  return xb_move_to_san(xb_control.root_record.board, xb_control.best_move);
}

}  // namespace

void xb_search_control_construct() {
  XbSearchControl& c = xb_control;
  c.test_mode = c.single_mode = c.replay_mode = c.xboard_mode = c.fritz_mode = 0;
  c.quit = c.new_game = c.post = c.ponder = 0;
  c.match_mode = 0;
  c.target_time = c.max_time = 0;
  c.reference_score = 0;
  c.pending_move = 0;
  c.force = 0;
  c.line_sent = 0;
  c.depth_limit = 0;
  c.node_limit = 0;
  c.time_tick = 0;
  c.reader.reset();
  c.waiting = 1;
  c.heard = 0;
  xb_begin_search(nullptr);
}

void xb_search_control_destroy() { xb_control.reader.reset(); }

void xb_begin_search(const XbPositionRecord* record) {
  XbSearchControl& c = xb_control;
  c.current_depth = 0;
  c.nodes = 0;
  c.current_move = 0;
  c.current_index = 0;
  c.best_move = 0;
  c.pending_move = 0;
  c.score = 0;
  c.best_bound = 0;
  c.line_sent = 0;
  c.start_time = platform::tick_count_ms();
  std::memset(c.pv, 0, sizeof c.pv);
  if (record != nullptr)
    c.root_record = *record;
  else
    std::memset(&c.root_record, 0, sizeof c.root_record);
  search_done = false;
  if (xb_plays_a_game()) {
    const XbTimeBudget budget = xb_game_time_budget(c.ponder, c.fritz_mode);
    c.target_time = budget.soft_ms;
    c.max_time = budget.hard_ms;
    c.reference_score = xb_game_score_two_plies_back();
  }
  if (record != nullptr) {
    xb_log_line("");
    xb_log_line(xb_position_to_fen(*record));
  }
}

uint32_t xb_elapsed_ms() { return platform::tick_count_ms() - xb_control.start_time; }

int xb_engine_to_move() { return xb_game_engine_to_move(); }

int xb_plays_a_game() { return xb_control.xboard_mode != 0 || xb_control.match_mode != 0 ? 1 : 0; }

int xb_on_iteration_start(int32_t d) {
  XbSearchControl& c = xb_control;
  const uint32_t t = xb_elapsed_ms();
  if (on_own_clock() && c.current_depth > 1 && t > c.target_time / 2) {
    if (c.score >= c.reference_score) return 1;
    if (c.score >= c.reference_score - kScoreSlack && t > c.target_time) return 1;
    if (t > 2 * c.target_time) return 1;
  }
  if (c.depth_limit != 0 && d > c.depth_limit) return 1;
  c.current_depth = d;
  // A test position's time counts from its first iteration.
  if (in_test_modes() && d == 1) c.start_time = platform::tick_count_ms();
  return 0;
}

int xb_on_root_move(MoveCode move, int32_t index) {
  XbSearchControl& c = xb_control;
  const uint32_t t = xb_elapsed_ms();
  if (move != c.best_move && c.best_bound != 0) {
    c.best_bound = 0;
    xb_print_thinking(t, 0);
  }
  if (in_test_modes() && c.current_move == c.best_move) std::printf("\n");
  c.current_move = move;
  c.current_index = static_cast<uint32_t>(index);
  if (in_test_modes() && c.current_depth > 4)
    std::printf("%2d) %s    \r", c.current_depth, xb_move_to_san(c.root_record.board, move));
  if (on_own_clock() && t > c.target_time && c.best_bound != -1 && c.current_depth > 2) {
    if (c.score > c.reference_score) return 1;
    if (c.score > c.reference_score - kScoreSlack && t > 2 * c.target_time) return 1;
  }
  return 0;
}

int xb_on_root_result(Score score, int32_t bound, const MoveCode* pv) {
  XbSearchControl& c = xb_control;
  const uint32_t t = xb_elapsed_ms();
  c.best_bound = bound;
  c.score = score;
  int i = 0;
  for (; i < kXbPvWords - 1 && pv[i] != 0; ++i) c.pv[i] = pv[i];
  c.pv[i] = 0;
  if (c.test_mode != 0 || c.single_mode != 0 || c.xboard_mode != 0 || c.match_mode != 0)
    xb_print_thinking(t, 0);
  if (c.current_move != c.best_move) {
    c.best_move = c.current_move;
    if (c.test_mode != 0) xb_set_test_result_stats(t, c.current_depth, c.nodes);
  }
  // A mate ends the search at once when the iteration has looked as far as the mate reaches
  // (the loser mated at ply kMateBase - score): then no root move mates sooner. A longer one,
  // such as the tables give at any depth, waits for the other moves, which may mate sooner.
  if (score > kMateFound && score > c.reference_score && kMateBase - score <= c.current_depth) {
    xb_on_search_done();
    return 1;
  }
  if (on_own_clock() && c.current_depth > 2 && bound != -1 && score >= c.reference_score && t > c.target_time)
    return 1;
  return 0;
}

void xb_set_best_move(MoveCode move) { xb_control.best_move = move; }

int xb_skip_drawn_root() { return 0; }

int xb_on_search_done() {
  XbSearchControl& c = xb_control;
  if (search_done) return 1;
  const uint32_t t = xb_elapsed_ms();
  if (c.test_mode != 0) {
    if (c.depth_limit != 0) xb_set_test_result_stats(t, c.current_depth, c.nodes);
    xb_set_test_result_move(c.score, best_move_san());
  }
  if (c.replay_mode != 0) {
    char line[96];
    std::snprintf(line, sizeof line, "%s  %6d  %s %10u\n", xb_move_to_text(c.best_move), c.score,
                  xb_format_time(t), c.nodes);
    xb_append_to_log(line);
  }
  if (c.xboard_mode != 0) {
    if (c.pending_move != 0 || xb_engine_to_move() || c.quit != 0 || c.new_game != 0) {
      xb_print_thinking(t, 1);
    } else {
      // Pondering, and the search has ended by itself: wait for the interface, reading
      // its lines whatever limit ended the search.
      platform::sleep_ms(1);
      xb_poll_after_search(c.nodes);
      return 0;
    }
  }
  if (c.single_mode != 0) {
    // The result stays on the console while the program waits; without a terminal no ESC
    // can come, so the wait ends at once.
    std::fflush(stdout);
    while (c.quit == 0) {
      const int key = platform::console_read_key();
      if (key == platform::kKeyEscape || key == platform::kNoKey) c.quit = 1;
    }
  }
  search_done = true;
  return 1;
}

}  // namespace kerbo
