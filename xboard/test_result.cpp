#include "xboard/test_result.h"

#include <cstdio>
#include <cstring>

#include "xboard/log_file.h"

namespace kerbo {

XbTestResult xb_test_result;

namespace {

// The rest of the line starts this many characters after the move's first one.
constexpr int kMoveColumn = 9;

}  // namespace

void xb_clear_test_result() { std::memset(&xb_test_result, 0, sizeof xb_test_result); }

void xb_set_test_result_stats(uint32_t ms, int32_t depth, uint32_t nodes) {
  xb_test_result.ms = ms;
  xb_test_result.depth = depth;
  xb_test_result.nodes = nodes;
}

void xb_set_test_result_move(int32_t score, const char* text) {
  xb_test_result.score = score;
  if (text != nullptr && std::strlen(text) < sizeof xb_test_result.move)
    std::strcpy(xb_test_result.move, text);
}

void xb_log_test_result(const char* text) {
  const XbTestResult& r = xb_test_result;
  // The move field may hold anything after a clear: never read past its 16 bytes.
  const void* end = std::memchr(r.move, '\0', sizeof r.move);
  const int move_length =
      end != nullptr ? static_cast<int>(static_cast<const char*>(end) - r.move) : int{sizeof r.move};
  const int padding = move_length < kMoveColumn - 1 ? kMoveColumn - 1 - move_length : 0;
  char head[80];
  if (std::snprintf(head, sizeof head, "%2d) %6d %4u.%02us %8u %.*s %*s", r.depth, r.score, r.ms / 1000,
                    r.ms % 1000 / 10, r.nodes, move_length, r.move, padding, "") < 0)
    return;
  // The log holds the head until the text has ended its line.
  xb_append_to_log(head);
  if (text != nullptr) xb_append_to_log(text);
}

}  // namespace kerbo
