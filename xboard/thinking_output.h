// The lines the xboard builds send while they play: thinking lines (to the interface, the
// console or the log, by mode), the engine's moves and the echo of the interface's, and the
// answers to unknown commands and illegal moves.
#pragma once

#include <cstdint>

#include "core/build_config.h"
#include "core/types.h"

namespace kerbo {

// From 5.00 a line to the interface comes only from the first second of a search on, and
// the final line only when none came before; the 4.2x builds send every line deeper than
// three plies and every final one.
inline constexpr bool kXbThinkingWaitsOneSecond = build::from(500);
// From 5.00 the engine sends its move after recording it (so its number is that of the next
// ply); the 4.2x builds send it first.
inline constexpr bool kXbRecordsBeforeSending = build::from(500);
// The 4.2x builds send their moves also in fritz mode with force on.
inline constexpr bool kXbFritzForceSilences = build::from(500);

// The thinking line of the current mode for elapsed milliseconds t.
void xb_print_thinking(uint32_t t, int final_line);
// engine 1: "N. ... move" with the best move (then "resign" when the rule says so);
// engine 0: "N. move", the echo of the pending move.
void xb_send_move(int engine);
void xb_send_unknown_command(const char* line);
void xb_send_version();
void xb_send_illegal_move(MoveCode move);

}  // namespace kerbo
