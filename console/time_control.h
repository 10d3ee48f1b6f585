// The clock of the console builds: a control of up to four periods, the engine's clock set
// from the interface's "time" word, the time given to each engine move, and whether a
// control is near. Time is counted in whole seconds.
#pragma once

#include <cstdint>

#include "core/build_config.h"

namespace kerbo {

// The very first build prints the control table it has read, and prints its allocation.
inline constexpr bool kTimeControlIsTraced = build::before(130);
// The interface's "time" word sets the engine's clock (not in the very first build).
inline constexpr bool kHasClockWord = build::from(130);
// Resignation waits while a control is near (from the build of 1999-02-03 on).
inline constexpr bool kHasNearControlTest = build::from(203);
// From March 1999 a counted period's time is shared over its moves with room for a
// longer move; before, every move gets the plain share and four times it at most.
inline constexpr bool kAllocationKeepsMovesInReserve = build::from(306);

struct WbTimePeriod {
  int32_t seconds;  // from the start of the game to the end of the period
  int32_t moves;    // likewise; 0 means the rest of the game
};

struct WbTimeControl {
  WbTimePeriod periods[4];
  int32_t seconds_used[2];  // White, Black
  int32_t target_seconds;
  int32_t half_target;
  int32_t move_seconds;  // elapsed in the current move
  int32_t last_tick;     // calendar second of the last tick
};

extern WbTimeControl wb_time_control;

struct WbMoveTime {
  int32_t target_seconds;
  int32_t max_seconds;
};

// Reads a control such as "10/*" or "5/40+5/40+5/40+5/*" (minutes/moves items joined by
// '+', '*' for the rest of the game) into the periods; always 1.
int32_t wb_parse_time_control(WbTimeControl& control, const char* text);
// The word after "time" is the engine's remaining time in centiseconds; the engine is the
// side not to move. ply is the game record's ply (moves played = ply / 2).
void wb_set_clock_from_time(WbTimeControl& control, const char* word, int32_t ply, int32_t side_to_move);
// Counts the seconds passed on the move's clock and on side's, held at the 32-bit limit
// (a "time" word can leave a side's clock there).
void wb_count_seconds(WbTimeControl& control, int32_t passed, int32_t side);
// Target and maximum seconds of the coming move, from the seconds the side to move has
// used; the target and its half are kept in the control as well.
WbMoveTime wb_allocate_move_time(WbTimeControl& control, int32_t seconds_used, int32_t ply);
// 1 when a control is one or two moves away or every period is past, else 0.
int32_t wb_near_time_control(const WbTimeControl& control, int32_t ply);
// Nine characters such as "    1m05s" or " > 99h   ", in a static text.
const char* wb_format_seconds_hms(int32_t seconds);

}  // namespace kerbo
