// The search control of the xboard builds: the one object through which the front end
// steers a search and through which the core reports back. It holds the mode of the run,
// the protocol flags, the limits, the move that came from the interface and the best
// result of the running search; its command handler reads and carries out the xboard
// commands, between searches and from the search's poll.
#pragma once

#include <cstdint>
#include <memory>

#include "core/build_config.h"
#include "core/types.h"
#include "io/raw_input_reader.h"
#include "io/search_progress.h"
#include "xboard/position_record.h"

namespace kerbo {

// The time of the last "time" command is kept from 5.03 on, for the ponder correction of
// the engine's clock.
inline constexpr bool kXbKeepsTimeTick = build::from(503);

inline constexpr int kXbPvWords = 256;

// The limits and progress (SearchProgress: the reference score is the engine's score two
// plies back in xboard mode, else 0) with the mode, the protocol flags and the result of the
// running search.
struct XbSearchControl : SearchProgress<uint32_t> {
  MoveCode current_move;  // root move being searched
  uint32_t current_index;
  int32_t best_bound;            // -1 fail low, 1 fail high, 0 exact
  MoveCode pv[kXbPvWords];       // the last root result's line, ending with 0
  XbPositionRecord root_record;  // the searched position, on which move texts are built
  uint32_t time_tick;            // when the last "time" command came
  int32_t test_mode, single_mode, replay_mode, xboard_mode, fritz_mode;
  int32_t quit, new_game, post, ponder;
  int32_t line_sent;                       // a thinking line went to the interface in this search
  MoveCode pending_move;                   // a move from the interface not played yet
  std::unique_ptr<RawInputReader> reader;  // xboard mode only
  int32_t force;
  int32_t waiting;  // the engine waits for the interface before it thinks
  // A line other than a "result" was read since the loop last cleared it: the interface has
  // gone on, and a result claim is not repeated.
  int32_t heard;
  // The file-match mode of the 4.2x builds: the stop rules and clock of xboard mode, the
  // thinking lines of the console.
  int32_t match_mode;
  // Nodes after which a search that has a move to play ends at its next poll; 0 for none.
  // No mode of the programs sets one: it bounds the work of a caller that drives the front
  // end on arbitrary positions, where two plies alone may take minutes.
  uint32_t node_limit;
};

extern XbSearchControl xb_control;

// Flags, limits and results cleared, waiting set, no reader.
void xb_search_control_construct();
void xb_search_control_destroy();
// Clears the per-search part and starts the clock; with a record, copies it as the root and
// logs it. In xboard mode the time limits and the previous score come from the game record.
void xb_begin_search(const XbPositionRecord* record);
uint32_t xb_elapsed_ms();
// Whether the engine plays the side to move at the game's current ply.
int xb_engine_to_move();
// Whether the search follows the rules of the interface's games (xboard or file-match mode).
int xb_plays_a_game();

// Reads and carries out commands; 1 when the search in progress must stop (between
// searches: when the main loop must look at the state again). Node count 0 means the call
// comes from between searches.
int xb_poll_commands(uint32_t nodes, int blocking);
// The poll of a running search, whatever its node count, without waiting.
int xb_poll_from_search(uint32_t nodes);
// The poll of the wait after a ponder search that has ended by itself: moves are taken as
// during the search, but the search's limits no longer hold, so every line is read.
int xb_poll_after_search(uint32_t nodes);

// The search's reports; each but xb_set_best_move gives non-zero to stop.
int xb_on_iteration_start(int32_t depth);
int xb_on_root_move(MoveCode move, int32_t index);
// bound: -1 fail low, 1 fail high, 0 exact.
int xb_on_root_result(Score score, int32_t bound, const MoveCode* pv);
void xb_set_best_move(MoveCode move);
int xb_skip_drawn_root();
// After the last iteration, called again until it gives non-zero: a ponder search that has
// ended by itself waits here for the interface.
int xb_on_search_done();

}  // namespace kerbo
