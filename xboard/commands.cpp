// The xboard commands, read and carried out by the search control's poll.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "io/send_line.h"
#include "platform/clock.h"
#include "xboard/command_input.h"
#include "xboard/coordinate_notation.h"
#include "xboard/game_record.h"
#include "xboard/log_file.h"
#include "xboard/position_object.h"
#include "xboard/search_control.h"
#include "xboard/thinking_output.h"
#include "io/xb_number.h"

namespace kerbo {

namespace {

constexpr int32_t kMinuteMs = 60000;
constexpr int32_t kSecondMs = 1000;
constexpr int32_t kCentisecondMs = 10;

bool is(const char* line, const char* command) { return std::strcmp(line, command) == 0; }
bool begins(const char* line, const char* prefix) {
  return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// A count of units in milliseconds, kept within 32 bits.
int32_t milliseconds(int32_t count, int32_t unit) {
  const int64_t ms = int64_t{count} * unit;
  if (ms > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (ms < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(ms);
}

// "level MPS BASE INC": BASE in minutes, or minutes:seconds; INC in seconds.
void set_level(const char* line) {
  const char* moves = line + 6;
  const char* first_blank = std::strchr(moves, ' ');
  if (first_blank == nullptr) return;
  const char* base = first_blank + 1;
  const char* second_blank = std::strchr(base, ' ');
  xb_game.moves_per_control = xb_atoi(moves);
  if (second_blank == nullptr) return;
  int64_t base_ms = milliseconds(xb_atoi(base), kMinuteMs);
  const void* colon = std::memchr(base, ':', static_cast<std::size_t>(second_blank - base));
  if (colon != nullptr) base_ms += milliseconds(xb_atoi(static_cast<const char*>(colon) + 1), kSecondMs);
  xb_game.base_ms = static_cast<int32_t>(std::max<int64_t>(
      std::numeric_limits<int32_t>::min(), std::min<int64_t>(base_ms, std::numeric_limits<int32_t>::max())));
  xb_game.increment_ms = milliseconds(xb_atoi(second_blank + 1), kSecondMs);
}

void send_and_log(const char* text) {
  send_line(text);
  xb_log_line(text);
}

// The board set up by the interface, piece by piece, until ".", with the side to move named
// before it, else that of the game's position. Gives 1 when the game has started from it
// (or the input has ended: then as "quit").
int edit_board() {
  XbSearchControl& c = xb_control;
  XbPositionRecord r{};
  std::memset(r.board, ' ', sizeof r.board);
  r.side = xb_game_side_to_set_up();
  xb_game.working_ply = xb_game.current_ply;
  bool black = false;
  for (;;) {
    const char* line = xb_read_reader_line(0);
    if (line == nullptr) {
      if (xb_input_ended()) {
        c.quit = 1;
        return 1;
      }
      platform::sleep_ms(1);
      continue;
    }
    if (is(line, "c")) {
      black = true;
    } else if (is(line, "#")) {
      std::memset(r.board, ' ', sizeof r.board);
    } else if (is(line, ".")) {
      break;
    } else {
      const int32_t square = line[0] != '\0' ? xb_parse_square(line + 1) : -1;
      if (square >= 0) {
        char letter = line[0];
        if (black && letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
        r.board[square] = letter;
      }
      platform::sleep_ms(1);
    }
  }
  castle_flags_from_placement(r);
  if (const char* fault = xb_position_fault(r)) {
    // The game stays as it was: the core cannot take such a board.
    char text[128];
    std::snprintf(text, sizeof text, "Error (illegal position, %s): edit", fault);
    send_and_log(text);
    return 1;
  }
  xb_game_set_start(&r);
  xb_position_reset_hash();
  return 1;
}

// A move from the interface. From between searches the main loop plays it; during a ponder
// search on that very reply the search goes on as the engine's own.
int take_move(MoveCode move, bool from_search) {
  XbSearchControl& c = xb_control;
  c.pending_move = move;
  if (!from_search) return 1;
  if (xb_game_is_ponder_hit(move)) {
    xb_send_move(0);
    return 0;
  }
  c.best_move = 0;
  return 1;
}

int hard_time_is_up() {
  const XbSearchControl& c = xb_control;
  const uint32_t t = xb_elapsed_ms();
  if (c.max_time == 0 || t < c.max_time) return 0;
  // The first two iterations run to their end, unless checks extended without end make
  // one of them endless: past four times the limit a move already found is played.
  if (c.current_depth <= 2 && (c.best_move == 0 || t / 4 < c.max_time)) return 0;
  if (c.test_mode != 0 || c.replay_mode != 0) return 1;
  return xb_plays_a_game() && xb_engine_to_move() && c.force == 0 ? 1 : 0;
}

// The node limit ends a search only once it has a move to play, as the hard limit does
// before depth 3: the caller is always given a move.
int node_limit_is_reached(uint32_t nodes) {
  const XbSearchControl& c = xb_control;
  return c.node_limit != 0 && nodes >= c.node_limit && c.best_move != 0 ? 1 : 0;
}

// from_search: a move is taken as during a search (the expected reply makes a ponder search
// the engine's own); searching: the search still runs, so its limits may stop it.
int poll(uint32_t nodes, int blocking, bool from_search, bool searching) {
  XbSearchControl& c = xb_control;
  c.nodes = nodes;
  // Only a running search has a time or node limit to run out: between searches, and in the
  // wait after a ponder search, the limits of the last one would keep the commands from ever
  // being read.
  if (searching && (hard_time_is_up() || node_limit_is_reached(nodes))) return 1;
  for (const char* line = xb_read_command(blocking); line != nullptr; line = xb_read_command(0)) {
    if (c.xboard_mode == 0) {
      if (is(line, "play")) return 1;
      if (is(line, "quit")) {
        c.quit = 1;
        return 1;
      }
      continue;
    }
    if (!begins(line, "resul")) c.heard = 1;
    if (is(line, "xboard")) {
      xb_send_version();
    } else if (is(line, "fritz")) {
      c.fritz_mode = 1;
    } else if (is(line, "random") || is(line, "draw") || begins(line, "resul")) {
      return 0;
    } else if (is(line, "?")) {
      if (xb_engine_to_move() && c.best_move != 0) return 1;
    } else if (is(line, "new")) {
      c.new_game = 1;
      c.waiting = 1;
      c.best_move = 0;
      c.force = 0;
      if (c.fritz_mode == 0) xb_position_reset_hash();
      return 1;
    } else if (is(line, "quit")) {
      c.quit = 1;
      return 1;
    } else if (is(line, "force")) {
      c.force = 1;
      c.best_move = 0;
      return 1;
    } else if (is(line, "white")) {
      c.waiting = 1;
      xb_game.engine_side = BLACK;
      xb_game_name_side_to_move(WHITE);
    } else if (is(line, "black")) {
      // The interface sets up a board with Black on move by "black" before "edit" (when it
      // cannot play a2a3 first).
      c.waiting = 1;
      xb_game.engine_side = WHITE;
      xb_game_name_side_to_move(BLACK);
    } else if (begins(line, "level ")) {
      xb_log_line(line);
      set_level(line);
    } else if (begins(line, "time ")) {
      xb_game.engine_ms = milliseconds(xb_atoi(line + 5), kCentisecondMs);
      if constexpr (kXbKeepsTimeTick) c.time_tick = platform::tick_count_ms();
      if (c.fritz_mode != 0) xb_game.opponent_ms = xb_game.engine_ms;
      c.waiting = 0;
    } else if (begins(line, "otim ")) {
      xb_game.opponent_ms = milliseconds(xb_atoi(line + 5), kCentisecondMs);
    } else if (is(line, "go")) {
      c.force = 0;
      xb_game_engine_takes_side_to_move();
      c.waiting = 0;
    } else if (is(line, "hard")) {
      if (c.fritz_mode == 0) c.ponder = 1;
    } else if (is(line, "easy")) {
      c.ponder = 0;
    } else if (is(line, "post")) {
      c.post = 1;
    } else if (is(line, "nopost")) {
      c.post = 0;
    } else if (is(line, "remove")) {
      xb_game_remove();
      c.pending_move = 0;
      c.best_move = 0;
      return 1;
    } else if (is(line, "undo")) {
      xb_game_undo();
      c.pending_move = 0;
      c.best_move = 0;
      return 1;
    } else if (is(line, "edit")) {
      // A move found or received before belongs to the old game.
      c.pending_move = 0;
      c.best_move = 0;
      return edit_board();
    } else if (const MoveCode move = xb_parse_move(line); move != 0) {
      return take_move(move, from_search);
    } else {
      xb_send_unknown_command(line);
    }
  }
  return 0;
}

}  // namespace

int xb_poll_commands(uint32_t nodes, int blocking) { return poll(nodes, blocking, nodes > 0, nodes > 0); }

int xb_poll_from_search(uint32_t nodes) { return poll(nodes, 0, true, true); }

int xb_poll_after_search(uint32_t nodes) { return poll(nodes, 0, true, false); }

}  // namespace kerbo
