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
      cutter_(line_size_ - 1, report) {
  std::memset(line, 0, sizeof line);
  std::memset(pending, 0, sizeof pending);
  handle = h;
  // A terminal delivers whole lines already; there is nothing to switch off on it.
  is_pipe = platform::is_terminal(h) ? 0 : 1;
}

RawInputReader::~RawInputReader() = default;

bool RawInputReader::take_line() {
  const bool cut = cutter_.take_line(pending, held_, ended_, line);
  pending[held_] = '\0';
  return cut;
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
