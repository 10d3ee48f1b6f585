#include "io/raw_input_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "io/send_line.h"

namespace kerbo {

RawInputReader::RawInputReader(platform::StreamHandle h, RawInputForm form, const uint32_t* debug_mode,
                               LongLineReport report)
    : line_size_(std::clamp<size_t>(form.line_size, 2, kMaxLineSize)),
      echoes_lines_(form.echoes_lines),
      debug_mode_(debug_mode),
      report_(report) {
  std::memset(line, 0, sizeof line);
  std::memset(pending, 0, sizeof pending);
  handle = h;
  // A terminal delivers whole lines already; there is nothing to switch off on it.
  is_pipe = platform::is_terminal(h) ? 0 : 1;
}

RawInputReader::~RawInputReader() = default;

void RawInputReader::consume(size_t bytes) {
  held_ -= bytes;
  std::memmove(pending, pending + bytes, held_);
  pending[held_] = '\0';
}

void RawInputReader::report_long_line() const {
  if (report_ != nullptr)
    report_(long_line_start_);
  else
    send_long_line_notice(line_size_ - 1, long_line_start_);
}

// Moves the next line out of `pending` into `line`: a line ended by a newline, or at the
// end of input whatever is left. A line too long for `line` is dropped as its bytes come in.
bool RawInputReader::take_line() {
  for (;;) {
    if (dropping_long_line_) {
      const void* newline = std::memchr(pending, '\n', held_);
      if (newline == nullptr && !ended_) {
        consume(held_);
        return false;
      }
      consume(newline != nullptr ? static_cast<size_t>(static_cast<const char*>(newline) - pending) + 1
                                 : held_);
      dropping_long_line_ = false;
      report_long_line();
      continue;
    }
    if (held_ == 0) return false;
    const void* newline = std::memchr(pending, '\n', held_);
    size_t text = 0;
    size_t used = 0;
    if (newline != nullptr) {
      text = static_cast<size_t>(static_cast<const char*>(newline) - pending);
      used = text + 1;
    } else if (held_ == line_size_) {  // no line end within line_size_ - 1 characters
      std::snprintf(long_line_start_, sizeof long_line_start_, "%.*s", static_cast<int>(kShownOfLongLine),
                    pending);
      dropping_long_line_ = true;
      continue;
    } else if (ended_) {
      text = used = held_;
    } else {
      return false;
    }
    std::memcpy(line, pending, text);
    line[text] = '\0';
    consume(used);
    return true;
  }
}

bool RawInputReader::line_waiting() const {
  if (std::memchr(pending, '\n', held_) != nullptr || (ended_ && held_ > 0)) return true;
  return !ended_ && platform::bytes_waiting(handle) > 0;
}

const char* RawInputReader::hand_out() {
  if (echoes_lines_ && debug_mode_ != nullptr && *debug_mode_ != 0) {
    // The echo keeps to its work text's size: a line too long for it is cut.
    static constexpr char kPrefix[] = "info string ";
    char echo[4096];
    std::snprintf(echo, sizeof echo, "%s%.*s", kPrefix, static_cast<int>(sizeof echo - sizeof kPrefix), line);
    send_line(echo);
  }
  return line;
}

const char* RawInputReader::console_read_line_517(int blocking) {
  for (;;) {
    if (take_line()) return hand_out();
    if (ended_) return nullptr;
    // No line could be cut, so `pending` holds less than a longest line: there is room.
    char* free_space = pending + held_;
    const size_t room = line_size_ - held_;
    int64_t n = 0;
    if (blocking != 0) {
      // With nothing waiting, wait for one byte, then take the rest of what has come.
      uint32_t c = platform::bytes_waiting(handle);
      if (c == 0) c = 1;
      n = platform::read_wait(handle, free_space, c < room ? c : room);
    } else {
      n = platform::read_available(handle, free_space, room);
    }
    if (n < 0) {
      ended_ = true;  // a failed read counts as the end: it would fail again
    } else if (n == 0) {
      return nullptr;
    } else {
      held_ += static_cast<size_t>(n);
      pending[held_] = '\0';
    }
  }
}

}  // namespace kerbo
