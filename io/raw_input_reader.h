// The standard-input line reader of the builds before ConsoleInput: raw reads into
// a buffer of its own, lines cut out of it here. Same service as ConsoleInput: a
// waiting read for the command loop, and a read for the search's poll that never
// waits when no whole line is there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/build_config.h"
#include "platform/input_stream.h"

namespace kerbo {

// Room of the line and of the held bytes, terminator included.
inline constexpr size_t kRawInputLineSize = build::from(500) ? 4096 : build::from(427) ? 2048 : 1024;
// The UCI builds echo every line read as "info string ..." in debug mode.
inline constexpr bool kRawInputEchoesLines = build::from(510);

class RawInputReader {
 public:
  static constexpr size_t kLineSize = kRawInputLineSize;

  platform::StreamHandle handle = platform::kNoStream;
  uint32_t is_pipe = 0;    // 1 unless the input is an interactive terminal; files count as pipes
  char line[kLineSize];     // the line handed out last; valid until the next read
  char pending[kLineSize];  // bytes read and not yet handed out, zero-terminated

  // `debug_mode` is the front end's debug switch (read at every line; null: never on).
  explicit RawInputReader(platform::StreamHandle h = platform::stdin_handle(),
                          const uint32_t* debug_mode = nullptr);
  // Leaves the handle open: it belongs to the process.
  ~RawInputReader();
  RawInputReader(const RawInputReader&) = delete;
  RawInputReader& operator=(const RawInputReader&) = delete;

  // One line without its newline, or null when none is handed out. With `blocking` 0
  // it never waits. A line longer than kLineSize - 1 characters comes out in pieces of
  // kLineSize - 1; at the end of input the bytes held without a newline come out as a
  // last line, and from then on every read gives null at once.
  const char* console_read_line_517(int blocking);

  // True once the input has ended and its last line has been handed out.
  bool input_ended() const { return ended_ && held_ == 0; }

 private:
  bool take_line();
  const char* hand_out();

  const uint32_t* debug_mode_;
  size_t held_ = 0;            // bytes in `pending`
  bool ended_ = false;
  bool piece_handed_ = false;  // the last line was a full piece: a newline right behind it ends it
};

}  // namespace kerbo
