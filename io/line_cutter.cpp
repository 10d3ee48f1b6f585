/*
 * Cuts one line per call from the front of the caller's buffer and moves the remaining bytes down.
 * A line too long turns on a dropping state that outlives the call, so its end may arrive in a
 * later one; the report waits for that end. After a false, the caller adds bytes or sets `ended`
 * before calling again.
 */
#include "io/line_cutter.h"

#include <cstdio>
#include <cstring>

namespace kerbo {

namespace {

void drop_front(char* bytes, size_t& held, size_t count) {
  held -= count;
  std::memmove(bytes, bytes + count, held);
}

}  // namespace

void LineCutter::report_long_line() const {
  if (report_ != nullptr)
    report_(long_line_start_);
  else
    send_long_line_notice(longest_, long_line_start_);
}

bool LineCutter::take_line(char* bytes, size_t& held, bool ended, char* line) {
  for (;;) {
    if (dropping_long_line_) {
      const void* newline = std::memchr(bytes, '\n', held);
      if (newline == nullptr && !ended) {
        // Emptying the buffer gives the reader room for more of the long line.
        drop_front(bytes, held, held);
        return false;
      }
      drop_front(
          bytes, held,
          newline != nullptr ? static_cast<size_t>(static_cast<const char*>(newline) - bytes) + 1 : held);
      dropping_long_line_ = false;
      report_long_line();
      continue;
    }
    // A newline further in than the room ends a line too long to hand out.
    const size_t scan = held < longest_ + 1 ? held : longest_ + 1;
    // With longest_ 3, "abc\n" shows its newline within the 4 bytes scanned; "abcd\n" does not and
    // is dropped.
    const void* newline = std::memchr(bytes, '\n', scan);
    size_t text = 0;
    size_t used = 0;
    if (newline != nullptr) {
      text = static_cast<size_t>(static_cast<const char*>(newline) - bytes);
      used = text + 1;
    } else if (held > longest_) {
      const size_t shown = held < kShownOfLongLine ? held : kShownOfLongLine;  // the bytes end unterminated
      std::snprintf(long_line_start_, sizeof long_line_start_, "%.*s", static_cast<int>(shown), bytes);
      dropping_long_line_ = true;
      continue;
    } else if (ended && held > 0) {
      text = used = held;
    } else {
      return false;
    }
    std::memcpy(line, bytes, text);
    line[text] = '\0';
    drop_front(bytes, held, used);
    return true;
  }
}

}  // namespace kerbo
