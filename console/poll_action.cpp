/*
 * Answers the search and the game loop when they call in with an action code: prints the thinking
 * line, counts the clock, reads words at the opponent's turn, and says whether to go on or stop.
 * wb_poll_action is the entry and picks a helper by the code; the helpers keep no state of their
 * own and work on the shared wb_loop, wb_search_status, wb_time_control and wb_game.
 * WB_ACTION_RESTART_CLOCK has to come before the ticks of a new move, or that move starts with the
 * seconds of the one before.
 */
#include "console/poll_action.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>

#include "console/game_loop.h"
#include "console/search_status.h"
#include "console/time_control.h"
#include "console/typed_move.h"
#include "console/word_reader.h"
#include "io/send_line.h"

namespace kerbo {

namespace {

// The clock of these builds counts whole seconds of the calendar.
int32_t calendar_second() { return static_cast<int32_t>(std::time(nullptr)); }

// Compares the head only, so "remove" matches "remo" and whatever follows the head is ignored.
bool begins_with(const char* word, const char* head) {
  return std::strncmp(word, head, std::strlen(head)) == 0;
}

// The C library's integer reading, held to the 32-bit range.
int32_t read_number(const char* text) {
  // strtol stops at the limits of long; where long has 64 bits the two tests bring the value down
  // to 32. A word without digits gives 0.
  const long value = std::strtol(text, nullptr, 10);
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// The end of input ends the game as "ESC" does; the wait then ends with no move.
int32_t input_ended() {
  // Kept so that clock_and_input answers a later wait with a stop instead of reading again.
  wb_loop.input_ended = true;
  wb_loop.quit_requested = 1;
  return WB_STOP;
}

// "level M T": three periods of M moves in T minutes each, then T minutes for the rest.
int32_t read_level() {
  send_line("newlevel");
  const char* word = wb_read_word();
  if (word == nullptr) return input_ended();
  const int32_t moves = read_number(word);
  word = wb_read_word();
  if (word == nullptr) return input_ended();
  const int32_t minutes = read_number(word);
  char control[128];
  std::snprintf(control, sizeof control, "%d/%d+%d/%d+%d/%d+%d%c*", minutes, moves, minutes, moves, minutes,
                moves, minutes, '/');
  wb_parse_time_control(wb_time_control, control);
  return WB_GO_ON;
}

int32_t take_back() {
  wb_game.ply = wb_search_status.undo_ply;
  for (MoveListEntry* m : {&wb_search_status.typed_move, &wb_search_status.best_move})
    m->move &= ~uint32_t{0xFFF};
  return WB_STOP;
}

// A word at the opponent's turn.
int32_t handle_word() {
  const char* word = wb_read_word();
  if (word == nullptr) return input_ended();
  if (begins_with(word, "level")) return read_level();
  if (begins_with(word, "white")) return WB_WHITE_CAME;
  if constexpr (kHasClockWord) {
    if (begins_with(word, "time")) {
      const char* clock = wb_read_word();
      if (clock == nullptr) return input_ended();
      // Words are read at the opponent's turn only, so the side not to move, whose used time this
      // sets, is the engine.
      wb_set_clock_from_time(wb_time_control, clock, wb_game.ply, wb_loop.side_to_move);
      return WB_GO_ON;
    }
  }
  if (begins_with(word, kTakeBackWord)) return take_back();
  if (std::strcmp(word, "ESC") == 0) {
    wb_loop.quit_requested = 1;
    return WB_STOP;
  }
  // Tried last, so a command word wins over a move. A word that is neither is dropped and the wait
  // goes on.
  if (const MoveListEntry* move = wb_parse_move(word, wb_loop.legal_moves, wb_loop.legal_count)) {
    wb_search_status.typed_move = *move;
    return WB_STOP;
  }
  return WB_GO_ON;
}

int32_t clock_and_input() {
  WbTimeControl& clock = wb_time_control;
  const int32_t now = calendar_second();
  if (now != clock.last_tick) {
    // Subtracted as unsigned words, because a signed difference could overflow.
    const int32_t passed =
        static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(clock.last_tick));
    wb_count_seconds(clock, passed, wb_loop.side_to_move);
    clock.last_tick = now;
    // A call that finds a new second returns here without reading a word; input waits for a call
    // within the same second. The hard limit holds only from the fourth iteration on.
    return wb_loop.engine_to_move() && wb_search_status.current_depth > 3 &&
                   clock.move_seconds > wb_search_status.max_seconds
               ? WB_STOP
               : WB_GO_ON;
  }
  if (wb_loop.engine_to_move()) return WB_GO_ON;
  if (wb_loop.input_ended) return WB_STOP;
  return handle_word();
}

int32_t root_result() {
  if (!wb_loop.engine_to_move()) return WB_GO_ON;
  const WbSearchStatus& status = wb_search_status;
  const Score score = status.best_score;
  // The first two iterations stay silent unless they find a mate. The time is sent in hundredths,
  // so 3 seconds show as 300.
  if (status.best_depth > 2 || score > kWinningMate || score < -kWinningMate) {
    char line[64 + kWbStatusTextSize];
    std::snprintf(line, sizeof line, "%d: %d %d %" PRIu64 " %s", status.best_depth, score,
                  wb_time_control.move_seconds * 100, status.best_nodes, status.pv_text);
    send_line(line);
  }
  // A winning mate ends the search only if it beats last_score; a single root move ends it from
  // the third iteration on.
  if (score > kWinningMate && score > wb_loop.last_score) return WB_STOP;
  return status.best_depth > 2 && status.move_count == 1 ? WB_STOP : WB_GO_ON;
}

int32_t time_check() {
  const WbSearchStatus& status = wb_search_status;
  const WbTimeControl& clock = wb_time_control;
  if (!wb_loop.engine_to_move() || clock.move_seconds <= clock.half_target || status.research == -1)
    return WB_GO_ON;
  const Score s = status.best_score;
  const Score last = wb_loop.last_score;
  const int32_t elapsed = clock.move_seconds;
  const int32_t target = clock.target_seconds;
  // With target 10 and last score 30, before the first root move a score of 30 stops from 6 s, 22
  // from 11 s and 5 from 21 s. Before later moves 30 stops from 11 s and 22 from 21 s, while 5
  // searches on until the hard limit in clock_and_input.
  const bool stop = status.move_index == 0
                        ? s >= last || (s >= last - 10 && elapsed > target) || elapsed > 2 * target
                        : (s >= last && elapsed > target) || (s >= last - 10 && elapsed > 2 * target);
  return stop ? WB_STOP : WB_GO_ON;
}

}  // namespace

int32_t wb_poll_action(int32_t action) {
  switch (action) {
    case WB_ACTION_DRAWN_ROOT: std::printf("Position nulle ! \n"); return WB_GO_ON;
    case WB_ACTION_ROOT_RESULT: return root_result();
    case WB_ACTION_TIME_CHECK: return time_check();
    case WB_ACTION_CLOCK_INPUT: return clock_and_input();
    // At the opponent's turn a finished search does not end the wait: the clock and the input are
    // still served.
    case WB_ACTION_SEARCH_DONE: return wb_loop.engine_to_move() ? WB_STOP : clock_and_input();
    case WB_ACTION_RESTART_CLOCK:
      wb_time_control.move_seconds = 0;
      wb_time_control.last_tick = calendar_second();
      return WB_GO_ON;
    default: std::printf("action unknow %d ", action); return WB_GO_ON;
  }
}

}  // namespace kerbo
