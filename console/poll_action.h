// The one hook through which the console builds' search and game loop reach the front end:
// an action code in, go on (0), stop or end the wait (1), or "white" came (2) out.
#pragma once

#include <cstdint>

#include "core/build_config.h"

namespace kerbo {

enum : int32_t {
  WB_ACTION_DRAWN_ROOT = 1,     // the root is drawn by material: a notice
  WB_ACTION_ROOT_RESULT = 2,    // a new root result: the thinking line, stop on a mate
  WB_ACTION_TIME_CHECK = 3,     // before a root move is searched (again)
  WB_ACTION_CLOCK_INPUT = 4,    // the clock's tick, and a word at the opponent's turn
  WB_ACTION_SEARCH_DONE = 5,    // after the last iteration
  WB_ACTION_RESTART_CLOCK = 6,  // a new move's clock
};
enum : int32_t { WB_GO_ON = 0, WB_STOP = 1, WB_WHITE_CAME = 2 };

// The word that takes back the last two plies ("undo" in the very first build).
inline constexpr const char* kTakeBackWord = build::from(130) ? "remo" : "undo";

int32_t wb_poll_action(int32_t action);

}  // namespace kerbo
