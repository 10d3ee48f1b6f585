// The result of one test-suite position, kept while it is searched and written to the log
// as one line when the search ends.
#pragma once

#include <cstdint>

namespace kerbo {

struct XbTestResult {
  uint32_t ms;  // when the final best move was first found (the whole search with a depth limit)
  int32_t depth;
  uint32_t nodes;
  int32_t score;
  char move[16];  // short algebraic notation, zero-terminated
};
static_assert(sizeof(XbTestResult) == 32, "the record layout is 32 bytes");

extern XbTestResult xb_test_result;

void xb_clear_test_result();
void xb_set_test_result_stats(uint32_t ms, int32_t depth, uint32_t nodes);
// Sets the score; takes the move text only when it fits, else keeps the move it had.
void xb_set_test_result_move(int32_t score, const char* text);
// Appends the result line to "Kerbo.log", whatever LOG says: depth, score, time, nodes and
// move, then the given rest of the test-suite line (which brings its own newline).
void xb_log_test_result(const char* text);

}  // namespace kerbo
