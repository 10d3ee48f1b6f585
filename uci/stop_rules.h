// When a search stops: the 10 ms poll with its hard limits, and the soft
// rules that the report hooks apply against the target time. Every rule
// compares the root score with the reference score, so a search whose score
// holds up stops early and one whose score drops gets more time.
// Each rule gives 1 when the search must stop, else 0.
#pragma once

#include <cstdint>

#include "uci/search_control.h"

namespace kerbo {

// Milliseconds since the search block started, in unsigned 32-bit arithmetic.
uint32_t search_elapsed();

// Called by the search when the ticker has raised the poll flag.
int search_poll(uint64_t node_count);

// Asked when "ponderhit" has just released a ponder search.
int ponderhit_should_stop();

// The rules themselves, on a given record and elapsed time E.
// At the start of iteration `depth` (with fixed limits: "depth" N ends after N).
int depth_limit_rule(const SearchControl& sc, int32_t depth);
int iteration_rule(const SearchControl& sc, int32_t depth, uint32_t elapsed);
int easy_move_rule(const SearchControl& sc, int32_t depth, uint32_t elapsed);
// The three above in their order: the answer of an iteration start.
int iteration_start_rules(const SearchControl& sc, int32_t depth, uint32_t elapsed);
// At an iteration that goes on: the root score becomes the reference,
// unless the reference is a mate.
void update_reference_score(SearchControl& sc);
// At the start of each root move (depth is `current_depth`).
int root_move_rule(const SearchControl& sc, uint32_t elapsed);
// At each root result, after `score` and `bound` are updated.
int root_result_rule(const SearchControl& sc, uint32_t elapsed);
// "ponderhit", with `pondering` already cleared.
int ponderhit_rule(const SearchControl& sc, uint32_t elapsed);
// The hard limits of the poll.
int poll_limit_rule(const SearchControl& sc, uint64_t node_count, uint32_t elapsed);

}  // namespace kerbo
