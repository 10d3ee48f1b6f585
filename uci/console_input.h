// The engine's only reader of standard input: whole command lines, read either
// waiting for them (command loop) or only when already there (the search's poll).
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/line_cutter.h"
#include "platform/input_stream.h"
#include "uci/game_record.h"

namespace kerbo {

class ConsoleInput {
 public:
  // Room for the longest command the game record can take whole: a "position fen" line
  // with every ply of the record, each move with a promotion letter and a blank.
  static constexpr size_t kLineSize = 16384;  // 16383 characters and the terminator
  static_assert(kLineSize > 6 * kGamePlies + 256);

  platform::StreamHandle handle = platform::kNoStream;
  uint32_t is_pipe = 0;  // 1 unless the input is an interactive terminal; files count as pipes
  char line[kLineSize];  // the line handed out last; valid until the next read
  // Bytes already taken from the stream that no handed-out line has accounted for yet.
  // They are kept here rather than in a library buffer, so that a read that must not
  // wait can tell a complete line from a partial one.
  uint32_t pending = 0;

  // `report` tells of a dropped line (null: the "info string" line alone).
  explicit ConsoleInput(platform::StreamHandle h = platform::stdin_handle(),
                        LineCutter::LongLineReport report = nullptr)
      : report_(report) {
    console_construct(h);
  }

  void console_construct(platform::StreamHandle h);

  // Bytes waiting in the stream itself (not yet taken in); never waits.
  uint32_t console_bytes_available() const;

  // One line without its line end, or null when none is handed out. With `blocking` 0 it
  // never waits: null unless a whole line (or the last line at the end of input) is there.
  // A line longer than 16383 characters is never handed out, neither whole nor in pieces
  // (a piece could read as another command): it is dropped with an "info string" line.
  const char* console_read_line(int blocking);

  // Ends `line` at its first newline, drops a carriage return before it, and echoes
  // the line in debug mode.
  const char* console_trim_line();

  // True once the input has ended and its last line has been handed out.
  bool input_ended() const { return stream_ended_ && pending == 0; }

 private:
  static constexpr size_t kBufferSize = 2 * kLineSize;

  bool take_line();

  char buffer_[kBufferSize];  // the `pending` bytes, oldest first
  bool stream_ended_ = false;
  LineCutter::LongLineReport report_ = nullptr;
  LineCutter cutter_{kLineSize - 1, report_};
};

}  // namespace kerbo
