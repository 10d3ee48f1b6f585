// The xboard protocol loop: whose turn it is, the engine's searches and pondering, the
// moves of the interface, result texts and draw claims. The commands themselves are the
// search control's.
#include <algorithm>
#include <cstdio>

#include "io/send_line.h"
#include "platform/clock.h"
#include "platform/interrupt_signal.h"
#include "xboard/command_input.h"
#include "xboard/coordinate_notation.h"
#include "xboard/entry.h"
#include "xboard/game_record.h"
#include "xboard/game_rules_427.h"
#include "xboard/position_object.h"
#include "xboard/search_control.h"
#include "xboard/xb_settings.h"
#include "xboard/thinking_output.h"

namespace kerbo {

namespace {

// The book is offered up to this move.
constexpr int32_t kLastBookMove = 25;
constexpr uint32_t kResultPauseMs = 500;
constexpr uint32_t kIdlePauseMs = 10;

// In fritz mode an incoming move may follow the recorded continuation: from 5.00 with the
// test of the game record, in 4.27 with its own.
inline constexpr bool kRecordedMoveTestOf50x = build::from(500);

int32_t move_number() { return (xb_game.current_ply + 2) / 2; }

bool game_is_drawn() {
  return xb_game_is_threefold_repetition() || xb_game_is_insufficient_material() ||
         xb_game_is_fifty_move_draw();
}

// The result claimed at the engine's turn has been answered by a command other than
// "result": it is not sent again until the interface changes the game.
bool claim_quiet = false;

// Reads and carries out the interface's commands between searches. An answer of 1 means
// the state changed: the loop looks at it again, and a quiet claim may be made anew.
int poll_between_searches(int blocking) {
  // After "quit" nothing more is read: the loop ends with this pass (a search that "quit"
  // stopped would otherwise take in, and carry out, the line behind it).
  if (xb_control.quit != 0) return 1;
  const int changed = xb_poll_commands(0, blocking);
  if (changed != 0) claim_quiet = false;
  return changed;
}

// The pause after a result or draw text, reading the commands as they come (so that
// nothing waits behind the pause), until one of them changes the state or the time is up.
// Gives whether the state changed. The pause ends only when no command waits: lines that
// came together with a "result" are read before anything is sent again.
bool pause_reading(uint32_t ms) {
  const uint32_t start = platform::tick_count_ms();
  for (;;) {
    if (poll_between_searches(0) != 0) return true;
    const uint32_t waited = platform::tick_count_ms() - start;
    if (waited >= ms) {
      if (!xb_input_waiting()) return false;
      continue;
    }
    platform::sleep_ms(std::min(kIdlePauseMs, ms - waited));
  }
}

void claim_draw() {
  send_line("1/2-1/2 {Draw}");
  pause_reading(kResultPauseMs);
}

// A game longer than the record holds goes no further: the engine stops moving. The
// refusal is the only answer; the move is neither sent nor echoed.
void refuse_move(MoveCode move) {
  char text[48];
  std::snprintf(text, sizeof text, "Error (game too long): %s", xb_move_to_text(move));
  send_line(text);
  xb_control.force = 1;
}

// Plays the search's best move when it is legal in the loaded position: recorded with its
// score and sent (in the order of the build), then the draw claim when the game is drawn.
bool play_best_move() {
  XbSearchControl& c = xb_control;
  const MoveCode move = c.best_move;
  if (move == 0 || !xb_position_apply_move(move)) return false;
  if (!xb_game_has_room()) {
    refuse_move(move);
    return true;
  }
  if (!kXbRecordsBeforeSending) xb_send_move(1);
  xb_game_record_move(c.score, move, *xb_position_record(), 0, c.fritz_mode);
  if (kXbRecordsBeforeSending) xb_send_move(1);
  if (game_is_drawn()) claim_draw();
  return true;
}

void search_own_move() {
  const XbGameSegment segment = xb_game_reversible_segment();
  const int book = xb_settings().enable_book != 0 && move_number() <= kLastBookMove;
  xb_position_search(&segment, book);
  if (!play_best_move()) {
    poll_between_searches(0);
    platform::sleep_ms(kIdlePauseMs);
  }
}

// On the opponent's time: the search of the position after the expected reply. When the
// reply comes, the search goes on as the engine's own and its move is played.
void ponder(const MoveCode* legal, int count) {
  XbSearchControl& c = xb_control;
  const MoveCode expected = c.pv[0] != 0 ? c.pv[1] : 0;
  bool listed = false;
  for (int i = 0; i < count && expected != 0; ++i) listed = listed || legal[i] == expected;
  if (listed && xb_position_apply_move(expected) &&
      xb_game_record_move(0, expected, *xb_position_record(), 1, c.fritz_mode) && !game_is_drawn()) {
    const XbGameSegment segment = xb_game_reversible_segment();
    xb_position_search(&segment, move_number() <= kLastBookMove);
    // Only a search that the reply made the engine's own has a move to play: one that
    // ended otherwise ("quit" while pondering) holds a move for the opponent's side.
    if (xb_game.current_ply == xb_game.working_ply) play_best_move();
  }
  poll_between_searches(0);
  platform::sleep_ms(kIdlePauseMs);
}

// No legal move at the engine's turn: the result, sent again after every pause until the
// interface answers with anything but "result". Then the loop only waits for commands.
void claim_result(int legal_count) {
  XbSearchControl& c = xb_control;
  xb_game.working_ply = xb_game.current_ply;
  if (claim_quiet) {
    poll_between_searches(1);
    return;
  }
  const bool white_to_move = xb_game.records[xb_game.current_ply].side == WHITE;
  if (legal_count < 0)
    send_line(white_to_move ? "0-1 {black mates}" : "1-0 {white mates}");
  else
    send_line("1/2-1/2 {Draw}");
  c.heard = 0;
  if (!pause_reading(kResultPauseMs) && c.heard != 0) claim_quiet = true;
}

void think(MoveCode* legal) {
  const int n = xb_position_legal_moves(legal);
  if (n <= 0) {
    claim_result(n);
    return;
  }
  if (xb_engine_to_move())
    search_own_move();
  else
    ponder(legal, n);
}

bool accepts_recorded_move(MoveCode move) {
  if constexpr (kRecordedMoveTestOf50x) return xb_game_accept_recorded_move(move) != 0;
  return xb_game_accept_recorded_move_427(move) != 0;
}

// Waits for the interface; plays its move when one has come. A move that comes during the
// pause after a draw claim stays pending for the next pass: nothing read is dropped.
void wait_for_opponent() {
  XbSearchControl& c = xb_control;
  for (;;) {
    if (c.pending_move == 0) {
      poll_between_searches(1);
      if (c.pending_move == 0) return;
    }
    const MoveCode move = c.pending_move;
    if (c.fritz_mode != 0) {
      if (accepts_recorded_move(move)) {
        xb_send_move(0);
        continue;
      }
      xb_game.working_ply = xb_game.current_ply;
      xb_position_load(&xb_game.records[xb_game.current_ply]);
    }
    if (!xb_position_apply_move(move)) {
      c.pending_move = 0;
      xb_send_illegal_move(move);
      return;
    }
    if (!xb_game_has_room()) {
      c.pending_move = 0;
      refuse_move(move);
      return;
    }
    xb_send_move(0);  // the echo; it clears the pending move
    xb_game_record_move(0, move, *xb_position_record(), 0, c.fritz_mode);
    if (game_is_drawn()) claim_draw();
    return;
  }
}

void start_game() {
  xb_position_load(nullptr);
  xb_game_set_start(xb_position_record());
  claim_quiet = false;
}

}  // namespace

int xb_run_xboard() {
  XbSearchControl& c = xb_control;
  start_game();
  if (!xb_open_input_reader()) return xb_print_settings();
  platform::ignore_interrupt_signal();
  MoveCode legal[kXbMoveListSize];
  while (c.quit == 0) {
    if (c.new_game != 0) {
      c.new_game = 0;
      start_game();
    }
    xb_game.working_ply = xb_game.current_ply;
    xb_position_load(&xb_game.records[xb_game.current_ply]);
    const bool engine_turn =
        c.waiting == 0 && c.force == 0 && c.pending_move == 0 && (xb_engine_to_move() || c.ponder != 0);
    if (engine_turn)
      think(legal);
    else
      wait_for_opponent();
  }
  return 1;
}

}  // namespace kerbo
