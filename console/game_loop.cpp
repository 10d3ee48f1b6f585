/*
 * Runs one game on the console. Each turn lists the legal moves of the current record, takes a
 * move from the search or from the polled input, prints it and plays it into the record. The input
 * side is reached through wb_poll_action, after which the loop reads typed moves from
 * wb_search_status and quit requests from wb_loop. A move with equal from and to squares stands
 * for none and makes the turn start again. Before the loop, slot 0 of the record has to be
 * allocated, filled and keyed.
 */
#include "console/game_loop.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/search_tables.h"
#include "console/edwards_set_up.h"
#include "console/poll_action.h"
#include "console/repeated_positions.h"
#include "console/search_record.h"
#include "console/search_status.h"
#include "console/time_control.h"
#include "console/word_reader.h"
#include "io/send_line.h"
#include "platform/clock.h"
#include "console/wb_settings.h"

namespace kerbo {

WbGameLoop wb_loop;

namespace {

constexpr int kWaitPollMs = 10;

MoveListEntry no_move() { return MoveListEntry{}; }

bool is_no_move(const MoveListEntry& m) { return move_from(m.move) == move_to(m.move); }

// True when a position of the reversible run before the current one stands three times.
bool threefold_before_current() {
  const WbKeyRange range = wb_reversible_keys(wb_game);
  WbRepeatedKeys repeated;
  return wb_collect_repeated_positions(range.first, range.last, repeated) < 0;
}

void send_move_text(const MoveListEntry& move, bool by_engine) {
  std::string text = by_engine ? "1. ... " : "1. ";
  for (Square s : {move_from(move.move), move_to(move.move)}) {
    text += static_cast<char>('a' + file_of(s));
    text += static_cast<char>('1' + rank_of(s));
  }
  const PieceType promotion = move_promotion(move.move);
  // The letters are indexed from KNIGHT, so this relies on the four promotion types being numbered
  // in the order knight, bishop, rook, queen.
  if (!by_engine && promotion >= KNIGHT && promotion <= QUEEN) text += "nbrq"[promotion - KNIGHT];
  send_line(text.c_str());
}

// The game keys the search tests for repetitions, as the core keeps keys.
HashKey search_keys[kWbGamePlies];

MoveListEntry engine_move() {
  WbSearchStatus& status = wb_search_status;
  const int32_t ply = wb_game.ply;
  const int side = wb_loop.side_to_move & 1;
  // One ply back is the position before the opponent's last move. opponent_move goes two back,
  // past the engine's reply too; both stop at slot 0.
  status.undo_ply = std::max(ply - 1, 0);
  const WbMoveTime time = wb_allocate_move_time(wb_time_control, wb_time_control.seconds_used[side], ply);
  status.max_seconds = time.max_seconds;
  status.max_depth = status.depth_cap = wb_depth_limit(wb_loop.last_score);

  if (threefold_before_current()) std::printf("Position Nulle\n");
  const WbKeyRange range = wb_reversible_keys(wb_game);
  HashKey* key = search_keys;
  // The high half is widened before the shift, since a 32-bit value cannot be shifted by 32. The
  // current position's own key is not in the range.
  for (const WbKeyPair* k = range.first; k < range.last; ++k) *key++ = HashKey{k->high} << 32 | k->low;
  status.repetition_first = search_keys;
  status.repetition_end = key;

  wb_search_record(wb_game.current(), status, wb_settings().size_ht, ply <= kWbLastBookPly ? 1 : 0);
  const Score s = status.best_score;
  // The counter compares the new score with the previous one, so it must be updated before
  // last_score is overwritten.
  wb_loop.resign_counter = wb_next_resign_counter(wb_loop.resign_counter, s, wb_loop.last_score);
  wb_loop.last_score = s;
  return status.best_move;
}

MoveListEntry opponent_move() {
  const int32_t ply = wb_game.ply;
  wb_search_status.undo_ply = ply < 2 ? 0 : ply - 2;
  if constexpr (kEngineResigns) {
    const bool near_control = kHasNearControlTest && wb_near_time_control(wb_time_control, ply) != 0;
    // Resigning is only announced: the wait for the opponent's move follows as usual. Near a time
    // control the announcement is held back.
    if (wb_loop.resign_counter >= kWbResignLimit && !near_control) send_line("resign");
  }
  return wb_wait_for_opponent_move();
}

void play_game() {
  while (wb_loop.quit_requested == 0) {
    WbPositionRecord& record = wb_game.current();
    wb_loop.legal_count = wb_legal_moves_of_record(record, wb_loop.legal_moves);
    // No legal move means mate or stalemate, and the game ends without telling them apart.
    if (wb_loop.legal_count == 0) return;
    wb_loop.side_to_move = record.side_to_move & 1;
    std::printf("\nAux %s de jouer\n", wb_loop.side_to_move == BLACK ? "NOIRS" : "BLANCS");
    if (threefold_before_current()) {
      std::printf("Position Nulle\a\n");
      wb_wait_for_key();
    }

    const bool by_engine = wb_loop.engine_to_move();
    const MoveListEntry move = by_engine ? engine_move() : opponent_move();
    // Nothing is played, and the loop condition and the record are looked at afresh. This is how a
    // quit request ends the game and how a change of sides takes effect.
    if (is_no_move(move)) continue;
    send_move_text(move, by_engine);
    // The record is full: the game cannot go on.
    if (wb_play_ply(wb_game, move) == 0) return;
  }
}

}  // namespace

void wb_empty_hook() {}

// A mate score bounds the depth worth searching: after kMateBase - 7 the limit is 5. Scores up to
// kWinningMate, including those of being mated, get the default depth, and so does a distance out
// of range, after the message.
int32_t wb_depth_limit(Score last_score) {
  if (last_score <= kWinningMate) return kWbDefaultDepth;
  const int32_t limit = kMateBase - 2 - last_score;
  if (limit >= 1 && limit <= kWbDefaultDepth - 1) return limit;
  std::printf("bug prfmat\n");
  return kWbDefaultDepth;
}

// Counts up while the engine is losing and its score does not improve, faster the worse it gets.
// From counter 2 and a last score of -600, a score of -1200 adds 2 and gives 4; a following -1600
// would add 3 but is capped at 6. A better score that is still below -500 leaves the counter
// alone, and -500 or more lowers it by 2, down to 0 at the least.
int32_t wb_next_resign_counter(int32_t counter, Score score, Score last_score) {
  if (score >= -500) return std::max(counter - 2, 0);
  if (score > last_score) return counter;
  const int32_t step = score < -1500 ? 3 : score < -1000 ? 2 : 1;
  return std::min(counter + step, kWbResignLimit);
}

MoveListEntry wb_wait_for_opponent_move() {
  wb_poll_action(WB_ACTION_RESTART_CLOCK);
  for (;;) {
    const int32_t answer = wb_poll_action(WB_ACTION_CLOCK_INPUT);
    if (answer == WB_WHITE_CAME) {
      // The engine takes White and the opponent Black. The empty move sends play_game round again,
      // where engine_to_move sees the new sides.
      wb_loop.engine_plays[WHITE] = 1;
      wb_loop.engine_plays[BLACK] = 0;
      return no_move();
    }
    // Any other answer ends the wait, but typed_move counts only if no quit was requested.
    if (answer != WB_GO_ON) return wb_loop.quit_requested != 0 ? no_move() : wb_search_status.typed_move;
    // Pauses between polls so that waiting does not keep the processor busy.
    platform::sleep_ms(kWaitPollMs);
  }
}

int wb_main() {
  const WbSettings& settings = wb_settings();
  std::printf("HashTable : %dMo\n", settings.size_ht);
  wb_loop.engine_plays[WHITE] = 0;
  wb_loop.engine_plays[BLACK] = 1;
  wb_parse_time_control(wb_time_control, "10/*");
  wb_init_edwards_tables(settings.path_tb);
  wb_loop.side_to_move = WHITE;
  if (wb_allocate_game_record(wb_game, wb_time_control) == 0) return 0;
  wb_init_start_position_record(wb_game.positions[0]);
  wb_empty_hook();
  // play_game keys only the slots it adds, so the starting position is keyed here.
  wb_record_hash_key(wb_game.positions[0], wb_game.keys[0]);
  if constexpr (kPrintsLoopMarker) std::printf("ici\n");

  play_game();

  wb_empty_hook();
  while (wb_read_word() != nullptr) {
  }
  return 1;
}

}  // namespace kerbo
