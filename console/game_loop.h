// The console builds' one game: the loop over the plies, the engine's searches and the
// wait for the opponent's moves.
#pragma once

#include <cstdint>

#include "core/build_config.h"
#include "core/search_tables.h"
#include "core/types.h"
#include "console/game_record.h"

namespace kerbo {

// The very first build marks the start of its game loop.
inline constexpr bool kPrintsLoopMarker = build::before(130);
// The engine gives up a lost game from the build of 1999-02-03 on.
inline constexpr bool kEngineResigns = build::from(203);

inline constexpr int32_t kWbResignLimit = 6;
// The depth limit of a move that follows no mate score: the search's normal ply limit.
inline constexpr int32_t kWbDefaultDepth = kNormalMaxPly;
// The books are consulted up to this ply.
inline constexpr int32_t kWbLastBookPly = 40;

struct WbGameLoop {
  int32_t engine_plays[2] = {0, 1};  // White, Black: 1 where the engine plays that side
  int32_t side_to_move = WHITE;
  int32_t legal_count = 0;
  MoveListEntry legal_moves[kWbMoveListSize] = {};
  int32_t resign_counter = 0;
  Score last_score = 0;        // of the engine's previous search
  int32_t quit_requested = 0;  // "ESC", or the end of input
  bool input_ended = false;

  bool engine_to_move() const { return engine_plays[side_to_move & 1] != 0; }
};

extern WbGameLoop wb_loop;

// The program: start-up, the game, then words until "quit" or the end of input. 0 when the
// game record cannot be allocated; 1 after the end of input ("quit" and a termination
// request end the program with 1 where they come).
int wb_main();

// The opponent's move typed at the console; a move with equal from and to squares for
// none (after "white", "remove", "ESC" or the end of input).
MoveListEntry wb_wait_for_opponent_move();

// Does nothing; called before and after the game loop.
void wb_empty_hook();

// The iteration limit of the next search after a search that scored last_score: 32, or
// the distance to the mate found (printing "bug prfmat" for a distance beyond 1..31).
int32_t wb_depth_limit(Score last_score);
// The resignation counter after a search that scored `score`.
int32_t wb_next_resign_counter(int32_t counter, Score score, Score last_score);

}  // namespace kerbo
