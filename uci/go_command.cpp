#include "uci/go_command.h"

#include <cstring>

#include "core/build_config.h"
#include "uci/decimal_text.h"
#include "uci/game_record.h"
#include "uci/search_control.h"
#include "uci/time_alloc.h"

namespace kerbo {

int32_t parse_int_after_keyword(const char* text) {
  const char* blank = std::strchr(text, ' ');
  return blank != nullptr ? parse_decimal_int(blank + 1) : 0;
}

namespace {

// The keyword's number, 0 when the line does not hold the keyword. A negative number
// (an interface's flagged clock, a garbled limit) counts as 0: read as unsigned, as the
// fields hold it, it would give a search of days, or with moves-to-go one stopped at once
// on a full clock.
int32_t keyword_value(const char* line, const char* keyword) {
  const char* at = std::strstr(line, keyword);
  const int32_t value = at != nullptr ? parse_int_after_keyword(at) : 0;
  return value > 0 ? value : 0;
}

// The own time less a safety reserve for the interface's and the system's delays.
uint32_t usable_time(uint32_t own_time) {
  if constexpr (build::kClockReserve2s) {
    return own_time <= 3000 ? 1 : own_time - 2000;
  } else {
    return own_time >= 2000 ? own_time - 1000 : 1;
  }
}

}  // namespace

void uci_go(const char* line) {
  SearchControl& sc = search_control;
  sc.pondering = 0;
  sc.depth_limit = 0;
  sc.node_limit = 0;
  sc.mate_moves = 0;
  sc.move_time = 0;
  sc.infinite = 0;

  // "searchmoves" is accepted and ignored: every legal move is searched.
  if (std::strstr(line, "ponder") != nullptr) sc.pondering = 1;
  const uint32_t winc = static_cast<uint32_t>(keyword_value(line, "winc"));
  const uint32_t binc = static_cast<uint32_t>(keyword_value(line, "binc"));
  const uint32_t moves_to_go = static_cast<uint32_t>(keyword_value(line, "movestogo"));
  sc.depth_limit = keyword_value(line, "depth");
  sc.node_limit = static_cast<uint32_t>(keyword_value(line, "nodes"));
  sc.mate_moves = keyword_value(line, "mate");
  sc.move_time = static_cast<uint32_t>(keyword_value(line, "movetime"));

  if (std::strstr(line, "infinite") != nullptr) {
    sc.infinite = 1;
    sc.fixed_limits = 1;
    return;
  }
  if (sc.mate_moves != 0 || sc.node_limit != 0 || sc.depth_limit != 0 || sc.move_time != 0) {
    sc.fixed_limits = 1;  // the clock rules and the book stay out; target and maximum keep their values
    return;
  }
  sc.fixed_limits = 0;
  const bool white = game_record.positions[game_record.ply].side == 0;
  // Without the own clock the time is 0: target and maximum 0, the search ends at its first poll.
  const uint32_t usable = usable_time(static_cast<uint32_t>(keyword_value(line, white ? "wtime" : "btime")));
  if (moves_to_go != 0) {
    time_alloc_movestogo(moves_to_go, usable);
  } else {
    time_alloc_sudden_death(usable, white ? winc : binc);
  }
}

}  // namespace kerbo
