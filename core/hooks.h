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

// The front-end forms of the older root searches (xboard and console builds); the UCI
// front end has none of them.
// The book step before the search: the root entry to play without searching, or null.
const MoveListEntry* root_book_move(MoveListEntry* start, MoveListEntry* end, int side);
// The root position is drawn by material or the fifty-move rule; the search goes on.
int on_drawn_root();
// After the last iteration; called again until it gives non-zero.
int on_search_done();
// Before a root move is searched again after failing high (state 1) or low (state -1).
int on_root_research(MoveCode move, int32_t index, int32_t count, int32_t state);

// A line for the log of the builds that keep one (the xboard builds write it to their
// log file when their settings ask for it).
void send_log_line(const char* text);

// A line that reports an inconsistency the core found (never expected in play).
void send_diagnostic_line(const char* text);

}  // namespace kerbo
