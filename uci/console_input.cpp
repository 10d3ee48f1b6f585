#include "core/build_config.h"
#if KERBO_CONSOLE_INPUT

#include "uci/console_input.h"

#include <cstdio>
#include <cstring>

#include "uci/benchmark.h"
#include "uci/search_control.h"
#include "io/send_line.h"

namespace kerbo {

void ConsoleInput::console_construct(platform::StreamHandle h) {
  std::memset(line, 0, sizeof line);
  pending = 0;
  stream_ended_ = false;
  cutter_ = LineCutter(kLineSize - 1, report_);
  handle = h;
  // A terminal delivers whole lines already; there is nothing to switch off on it.
  is_pipe = platform::is_terminal(h) ? 0 : 1;
}

uint32_t ConsoleInput::console_bytes_available() const { return platform::bytes_waiting(handle); }

bool ConsoleInput::take_line() {
  size_t held = pending;
  const bool cut = cutter_.take_line(buffer_, held, stream_ended_, line);
  pending = static_cast<uint32_t>(held);
  return cut;
}

const char* ConsoleInput::console_read_line(int blocking) {
  // The benchmark reads no commands, so nothing that waits on the input can stop it.
  if constexpr (build::kHasBenchmark) {
    if (bench_mode != 0) return nullptr;
  }
  for (;;) {
    if (take_line()) return console_trim_line();
    if (stream_ended_) return nullptr;
    // No whole line buffered, so fewer than kLineSize bytes are: there is room.
    char* free_space = buffer_ + pending;
    const size_t room = kBufferSize - pending;
    const int64_t n = blocking != 0 ? platform::read_wait(handle, free_space, room)
                                    : platform::read_available(handle, free_space, room);
    if (n < 0) {
      stream_ended_ = true;
    } else if (n == 0) {
      return nullptr;
    } else {
      pending += static_cast<uint32_t>(n);
    }
  }
}

const char* ConsoleInput::console_trim_line() {
  char* end = std::strchr(line, '\n');
  if (end != nullptr) *end = '\0';
  const size_t length = std::strlen(line);
  if (length > 0 && line[length - 1] == '\r') line[length - 1] = '\0';
  if (search_control.debug_mode != 0) {
    // The echo keeps to the work text's size: a line too long for it is cut.
    static constexpr char kPrefix[] = "info string ";
    char echo[kLineSize];
    std::snprintf(echo, sizeof echo, "%s%.*s", kPrefix, static_cast<int>(sizeof echo - sizeof kPrefix), line);
    send_line(echo);
  }
  return line;
}

}  // namespace kerbo

#endif  // KERBO_CONSOLE_INPUT
