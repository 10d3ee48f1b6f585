/*
 * Builds the text of thinking lines, moves and error answers and sends it: to the console outside
 * xboard mode, to the interface within it. The search reports call the thinking line again and
 * again during one search, and line_sent remembers whether the interface has had one. Sending a
 * move uses it up: best_move or pending_move is cleared once its text is built.
 */
#include "xboard/thinking_output.h"

#include <cstdio>
#include <string>

#include "io/send_line.h"
#include "platform/clock.h"
#include "xboard/command_input.h"
#include "xboard/coordinate_notation.h"
#include "xboard/game_record.h"
#include "xboard/game_rules_427.h"
#include "xboard/log_file.h"
#include "xboard/move_text.h"
#include "xboard/search_control.h"
#include "xboard/xb_settings.h"
#include "xboard/version_text.h"

namespace kerbo {

namespace {

constexpr uint32_t kFirstLineMs = 1000;
constexpr int32_t kShallowDepth = 3;

void send_and_log(const char* text) {
  send_line(text);
  xb_log_line(text);
}

// Plies 0 and 1 both give move 1, plies 2 and 3 give move 2.
int32_t move_number() { return (xb_game.current_ply + 2) / 2; }

int should_resign() {
  if constexpr (build::from(500))
    return xb_game_should_resign();
  else
    return xb_should_resign_427();
}

// The engine's clock, corrected while it ponders by the time since the last "time" command.
void correct_clock_for_pondering() {
  const uint32_t since = platform::tick_count_ms() - xb_control.time_tick;
  // With 5000 ms left and 1200 ms gone, 3800 remain; with only 1000 left the clock becomes 1, so
  // it never reaches zero or less here. The comparison is made in 64 bits so that a negative clock
  // is not read as a huge unsigned one.
  if (int64_t{xb_game.engine_ms} > int64_t{since})
    xb_game.engine_ms -= static_cast<int32_t>(since);
  else
    xb_game.engine_ms = 1;
}

}  // namespace

void xb_print_thinking(uint32_t t, int final_line) {
  XbSearchControl& c = xb_control;
  const XbLetterBoard& board = c.root_record.board;
  if (c.xboard_mode == 0) {
    const std::string line = xb_console_thinking_line(c.current_depth, c.best_bound, c.score, c.nodes, t,
                                                      xb_pv_to_text(board, c.pv, kXbConsolePvWidth));
    std::fputs(line.c_str(), stdout);
    return;
  }
  if (c.post == 0 || !xb_engine_to_move()) return;
  if constexpr (kXbThinkingWaitsOneSecond) {
    // A search that ends after 400 ms has sent nothing yet, so its final line still goes out.
    if (final_line != 0 && c.line_sent != 0) return;
    if (final_line == 0 && t < kFirstLineMs) return;
  } else {
    if (final_line == 0 && c.current_depth <= kShallowDepth) return;
  }
  c.line_sent = 1;
  const char* pv_text = xb_pv_to_text(board, c.pv, 0);
  send_line(xb_interface_thinking_line(c.current_depth, c.score, t, c.nodes, pv_text).c_str());
  xb_log_line(xb_log_thinking_line(c.current_depth, c.best_bound, c.score, t, c.nodes, pv_text).c_str());
}

void xb_send_move(int engine) {
  XbSearchControl& c = xb_control;
  char text[48];
  if (engine != 0) {
    std::snprintf(text, sizeof text, "%d. ... %s", move_number(), xb_move_to_text(c.best_move));
    // The caller playing the move holds its own copy, so the clearing loses nothing.
    c.best_move = 0;
    if constexpr (kXbKeepsTimeTick) {
      if (c.ponder != 0) correct_clock_for_pondering();
    }
  } else {
    std::snprintf(text, sizeof text, "%d. %s", move_number(), xb_move_to_text(c.pending_move));
    c.pending_move = 0;
  }
  // Only the sending is skipped: the move has been cleared and the clock corrected by now.
  if (!(kXbFritzForceSilences && c.fritz_mode != 0 && c.force != 0)) send_line(text);
  if (engine != 0 && xb_settings().enable_resign != 0 && should_resign()) send_line("resign");
}

void xb_send_unknown_command(const char* line) {
  // The fixed text, the newline and the terminator take 27 bytes, so the 32 extra hold them beside
  // a line of line_size characters.
  char text[kXbRawInput.line_size + 32];
  std::snprintf(text, sizeof text, "Error (unknown command): %s\n", line);
  send_and_log(text);
}

void xb_send_version() { send_and_log(kXbVersionText); }

void xb_send_illegal_move(MoveCode move) {
  char text[32];
  std::snprintf(text, sizeof text, "Illegal move: %s", xb_move_to_text(move));
  send_and_log(text);
}

}  // namespace kerbo
