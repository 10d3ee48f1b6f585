// Every call the engine core makes outward. The core never includes a front end: each
// front end defines these for its own protocol, and the core's tests link a stand-in.
// Each hook that gives an int asks the search to stop with a non-zero answer.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

// Reports of the root search.
void report_nodes(uint64_t node_count);
int on_iteration_start(int32_t depth);
int on_root_move(MoveCode move, int32_t index, int32_t count);
int on_root_result(Score score, int32_t bound, const PvLine& pv);
int on_multipv_result(Score score, int32_t bound, const PvLine& pv);
int is_infinite();
// The easy-move candidate of the root list (0 when none).
void set_easy_move(MoveCode move);

// The search's poll of the input and the clocks, with the node count so far.
int search_poll(uint64_t node_count);
// The CPU throttle: 0 while the search is over its limit and must pause.
int cpu_within_limit();
// After a tick has been handled, so the next one comes a full period later.
void ticker_restart();

// A line that reports an inconsistency the core found (never expected in play).
void send_diagnostic_line(const char* text);

}  // namespace kerbo
