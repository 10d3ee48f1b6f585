/*
 * Answers the core's hooks from one global, stub, in place of a real front end. A test calls
 * stub_reset, sets further limits or answers, and runs the search; the hooks read those fields and
 * write counts and results back for the test to check.
 */
#include "support/core_hooks_stub.h"

#include "core/hooks.h"

namespace kerbo {

namespace testing {

StubFrontEnd stub;

void stub_reset(int32_t depth_limit) {
  // Replaces every field, so a node_limit or book_move must be set after this call.
  stub = StubFrontEnd{};
  stub.depth_limit = depth_limit;
}

namespace {

void take_result(Score score, int32_t bound, const PvLine& pv) {
  stub.score = score;
  stub.bound = bound;
  stub.best_move = pv.moves[0];
  // An empty line gives no ponder move, whatever its second slot holds.
  stub.ponder_move = pv.moves[0] ? pv.moves[1] : 0;
  stub.pv_length = 0;
  while (stub.pv_length < 256 && pv.moves[stub.pv_length] != 0) ++stub.pv_length;
  ++stub.results;
}

}  // namespace

}  // namespace testing

using testing::stub;

void report_nodes(uint64_t node_count) { stub.nodes = node_count; }

int on_iteration_start(int32_t depth) {
  stub.asked_depth = depth;
  // With a limit of 3, asking for depth 4 stops the search: asked_depth becomes 4, depth stays 3.
  // A limit of 0 never stops it.
  if (stub.depth_limit > 0 && depth > stub.depth_limit) return 1;
  stub.depth = depth;
  return 0;
}

int on_root_move(MoveCode, int32_t, int32_t) { return 0; }

int on_root_result(Score score, int32_t bound, const PvLine& pv) {
  testing::take_result(score, bound, pv);
  return 0;
}

int on_multipv_result(Score score, int32_t bound, const PvLine& pv) {
  // A result without a value leaves the last one and the results count untouched.
  if (score != kNoScore) testing::take_result(score, bound, pv);
  return 0;
}

int is_infinite() { return stub.infinite; }

void set_easy_move(MoveCode move) { stub.easy_move = move; }

int search_poll(uint64_t node_count) {
  if (stub.polls++ == 0) stub.first_poll_nodes = node_count;
  // At or above, since a poll may come after the exact count has passed.
  return stub.node_limit != 0 && node_count >= stub.node_limit ? 1 : 0;
}

int cpu_within_limit() { return 1; }

void ticker_restart() {}

const MoveListEntry* root_book_move(MoveListEntry*, MoveListEntry*, int) { return stub.book_move; }

int on_drawn_root() {
  ++stub.drawn_roots;
  return 0;
}

int on_search_done() {
  ++stub.searches_done;
  return 1;
}

int on_root_research(MoveCode, int32_t, int32_t, int32_t) {
  ++stub.researches;
  return 0;
}

void send_diagnostic_line(const char* text) { stub.diagnostics.emplace_back(text); }

void send_log_line(const char* text) { stub.log_lines.emplace_back(text); }

}  // namespace kerbo
