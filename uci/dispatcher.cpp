#include "uci/dispatcher.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/engine.h"
#include "io/long_line_notice.h"
#include "uci/command_input.h"
#include "uci/game_record.h"
#include "uci/go_command.h"
#include "uci/position_command.h"
#include "uci/search_control.h"
#include "io/send_line.h"
#include "uci/stop_rules.h"
#include "uci/uci_options.h"

namespace kerbo {

namespace {

// At most one "go" waits: the search it stops reads no further command.
char waiting_go_line[CommandInput::kLineSize];

// The dispatcher's test for "position", as for a line dropped unread.
bool is_position_command(const char* line) { return std::strncmp(line, "position", 8) == 0; }

void keep_waiting_go(const char* line) {
  const size_t length = std::min(std::strlen(line), sizeof waiting_go_line - 1);
  std::memcpy(waiting_go_line, line, length);
  waiting_go_line[length] = '\0';
  search_control.go_waiting = 1;
}

}  // namespace

int start_waiting_go() {
  if (!search_control.go_waiting) return 0;
  search_control.go_waiting = 0;
  // Its limits and clock are read now, against the position the interface sent before it.
  uci_go(waiting_go_line);
  search_control.go_pending = 1;
  return 1;
}

void uci_drop_long_line(const char* start) {
  send_long_line_notice(CommandInput::kLineSize - 1, start);
  if (is_position_command(start)) game_record.game_refuse_position();
}

int uci_dispatch(int blocking) {
  SearchControl& sc = search_control;
  const char* line = read_command_line(blocking);
  if (line == nullptr) {
    // Input that has ended can bring no "quit": end as if it had.
    if (!command_input_ended()) return 0;
    sc.quit_requested = 1;
    return 1;
  }
  if (std::strcmp(line, "stop") == 0) {
    sc.pondering = 0;
    sc.infinite = 0;
    engine.engine_stop();
    return 1;
  }
  if (std::strcmp(line, "ponderhit") == 0) {
    sc.pondering = 0;
    return ponderhit_should_stop();
  }
  if (std::strcmp(line, "quit") == 0) {
    sc.quit_requested = 1;
    return 1;
  }
  if (std::strcmp(line, "isready") == 0) {
    send_line("readyok");
    return 0;
  }
  if (is_position_command(line)) {
    uci_position(line);
    return 0;
  }
  if (std::strncmp(line, "go ", 3) == 0) {
    if (sc.searching) {
      // Its limits must not change the running search, which stops for it (a pondering
      // or infinite one too) and answers first.
      keep_waiting_go(line);
      sc.pondering = 0;
      sc.infinite = 0;
      engine.engine_stop();
      return 1;
    }
    uci_go(line);
    sc.go_pending = 1;
    return 1;
  }
  if (std::strncmp(line, "setoption name ", 15) == 0) {
    uci_setoption(line + 15);
    return 0;
  }
  if (std::strcmp(line, "debug on") == 0) {
    sc.debug_mode = 1;
    return 0;
  }
  if (std::strcmp(line, "debug off") == 0) {
    sc.debug_mode = 0;
    return 0;
  }
  if (sc.debug_mode != 0) {
    static constexpr char kPrefix[] = "info string ??? ";
    char text[256];  // a long line's answer is cut to fit
    std::snprintf(text, sizeof text, "%s%.*s", kPrefix, static_cast<int>(sizeof text - sizeof kPrefix), line);
    send_line(text);
  }
  return 0;
}

}  // namespace kerbo
