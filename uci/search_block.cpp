#include "uci/search_block.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/build_config.h"
#include "core/engine.h"
#include "core/search.h"
#include "core/search_flags.h"
#include "platform/clock.h"
#include "uci/book.h"
#include "uci/cpu_meter.h"
#include "uci/dispatcher.h"
#include "uci/game_record.h"
#include "uci/notation.h"
#include "uci/search_control.h"
#include "uci/search_reports.h"
#include "io/send_line.h"
#include "uci/stop_rules.h"
#include "uci/uci_options.h"

namespace kerbo {

namespace {

// Up to 5.12 the reference score goes to the search whatever the "go", which limits the
// depth when it is a mate score; later only with "mate".
constexpr bool kReferenceToEverySearch = build::before(513);

int clamped_multipv(int32_t lines) {
  if (lines <= 1) return 0;
  return std::min(lines, static_cast<int32_t>(kMultiPvLines));
}

}  // namespace

Score mate_reference_score(int32_t mate_moves) {
  const int64_t reference = (int64_t{14999} - mate_moves) * 2;
  return static_cast<Score>(std::clamp<int64_t>(reference, -kInfinity, kInfinity));
}

namespace {

// The position a search runs on and its window of keys, apart from the record: a "position"
// read by the poll replaces the record while the search goes on, and the search must still
// see, and answer for, the position it started from.
PositionRecord searched_position;
HashKey searched_keys[kGamePlies];

// The legal moves of a position, in generation order, closed by 0. Listing them restarts
// the core's node count, which the final statistics still report: it is kept.
int legal_moves_of(const PositionRecord& position, uint32_t (&moves)[kMaxMovesPerPosition + 1]) {
  const uint64_t nodes = search_flags.node_count;
  uint32_t check = 0;
  engine_load_record(position);
  const int count = engine.engine_legal_moves(moves, &check);
  search_flags.node_count = nodes;
  return count;
}

// The record's fifty-move window of keys (the current one included), copied for the
// search's repetition test.
const HashKey* searched_history() {
  const GameRecord& game = game_record;
  std::memcpy(searched_keys, game.game_history_start(), (searched_position.fifty + 1) * sizeof(HashKey));
  return searched_keys;
}

}  // namespace

MoveCode checked_ponder_move(MoveCode ponder) {
  if (ponder == 0) return 0;
  uint32_t moves[kMaxMovesPerPosition + 1];
  const int count = legal_moves_of(game_record.positions[game_record.ply], moves);
  for (int i = 0; i < count; ++i)
    if (moves[i] == ponder) return ponder;
  return 0;
}

namespace {

// Book or search of the record's current position, up to its final lines.
void search_current_position() {
  SearchControl& sc = search_control;
  GameRecord& game = game_record;
  searched_position = game.positions[game.ply];
  engine_load_record(searched_position);
  sc.start_time = platform::tick_count_ms();
  sc.next_info_time = 1000;
  sc.nodes = 0;
  sc.info_nodes = 0;
  sc.current_depth = 0;
  const int32_t mate_moves = sc.mate_moves;
  sc.reference_score = mate_moves != 0 ? mate_reference_score(mate_moves) : game.game_score_two_plies_back();

  // The opening book's move; it plays moves while it looks, so the position is loaded
  // again afterwards.
  sc.best_move = choose_book_move();
  engine_load_record(searched_position);
  if (sc.best_move != 0) {
    sc.score = 0;
    sc.ponder_move = 0;
  } else {
    sc.pv_printed = 0;
    sc.last_pv_time = 0;
    int lines = 0;
    if constexpr (kHasMultiPvOption) {
      lines = clamped_multipv(uci_options.multipv_lines);
      uci_options.multipv_lines = lines;
      multipv_table.count = lines;
      if (lines != 0) multipv_clear(multipv_table);
    }
    engine.engine_clear_stop();
    if constexpr (build::kHasTicker) cpu_meter.cpu_meter_start();
    const bool pass_reference = kReferenceToEverySearch || mate_moves != 0;
    engine.engine_think(searched_history(), pass_reference ? sc.reference_score : 0, lines);
    // A clock under the reserve can end the search at a poll before its first root move
    // is done: the interface still needs a legal move, never "0000" while there is one.
    // It is a move of the position searched, whatever that poll has read.
    if (sc.best_move == 0) {
      uint32_t moves[kMaxMovesPerPosition + 1];
      sc.best_move = legal_moves_of(searched_position, moves) > 0 ? moves[0] : 0;
      sc.ponder_move = 0;
    }
    if constexpr (build::kHasTicker) {
      cpu_meter.ticker_stop();
      char line[64];
      std::snprintf(line, sizeof line, "info cpuload %u", cpu_meter.cpu_load_since_start());
      send_line(line);
    }
    if (!sc.pv_printed) {
      if (lines != 0) {
        multipv_print_all(multipv_table);
      } else {
        sc.line_end = 0;
        PvLine pv{};
        pv.moves[0] = sc.best_move;
        pv.moves[1] = sc.ponder_move;
        print_pv_line(search_elapsed(), pv);
      }
    }
  }
  print_final_stats();
}

}  // namespace

void run_search_block() {
  SearchControl& sc = search_control;
  GameRecord& game = game_record;
  sc.searching = 1;
  // Any "position" read by the poll counts, even one that names the position searched.
  const uint32_t searched_resets = game.resets;
  if (game.has_position) {
    search_current_position();
  } else {
    // A refused position leaves nothing to search: answered as a position without moves.
    sc.best_move = 0;
    sc.ponder_move = 0;
    sc.score = 0;
  }

  // A ponder search waits for its release, an infinite one for "stop" (or "quit", or a
  // "go") even when it ended by itself: interfaces take an early "bestmove" for the end of
  // their analysis.
  while ((sc.pondering || sc.infinite) && !sc.quit_requested) uci_dispatch(1);

  // The move enters the record only while the record is still the one searched: not when
  // the interface has sent a position meanwhile, nor when a "go" waits for the position
  // the interface sent before it.
  MoveCode ponder = 0;
  if (game.has_position && game.resets == searched_resets && !sc.go_waiting) {
    game.scores[game.ply] = sc.score;
    game.reserved[game.ply] = 0;
    // The reply is only offered when it is a legal move after the best move.
    if (sc.best_move != 0) {
      if (game.game_play_move(sc.best_move)) {
        ponder = checked_ponder_move(sc.ponder_move);
      } else {
        // A full record cannot take the move: a later "go" would search the position before
        // it, for the side that has just moved.
        game.game_refuse_position();
        char text[96];
        std::snprintf(text, sizeof text, "info string game record full: no position after ply %u",
                      kGamePlies - 1);
        send_line(text);
      }
    }
  }
  sc.searching = 0;

  char line[64];
  int used = std::snprintf(line, sizeof line, "bestmove %s", move_to_text(sc.best_move));
  if (ponder != 0 && used > 0)
    std::snprintf(line + used, sizeof line - static_cast<size_t>(used), " ponder %s", move_to_text(ponder));
  send_line(line);
}

}  // namespace kerbo
