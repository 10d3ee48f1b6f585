// The standard-input line reader of the builds before ConsoleInput: raw reads into
// a buffer of its own, lines cut out of it here. Same service as ConsoleInput: a
// waiting read for the command loop, and a read for the search's poll that never
// waits when no whole line is there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/line_cutter.h"
#include "platform/input_stream.h"

namespace kerbo {

// How a front end holds its reader.
struct RawInputForm {
  size_t line_size;   // room of a line, terminator included: 2 to RawInputReader::kMaxLineSize
  bool echoes_lines;  // each line handed out is echoed as "info string ..." in debug mode
};

class RawInputReader {
 public:
  static constexpr size_t kMaxLineSize = 16384;
  // Told that a line longer than line_size() - 1 characters was dropped, with how it began.
  using LongLineReport = LineCutter::LongLineReport;

  platform::StreamHandle handle = platform::kNoStream;
  uint32_t is_pipe = 0;     // 1 unless the input is an interactive terminal; files count as pipes
  char line[kMaxLineSize];  // the line handed out last; valid until the next read
  // Bytes read and not yet handed out, zero-terminated: at most one line of line_size() - 1
  // characters with its newline.
  char pending[kMaxLineSize + 1];

  // `debug_mode` is the front end's debug switch (read at every line; null: never on).
  // `report` tells of a dropped line (null: the "info string" line of the UCI builds).
  RawInputReader(platform::StreamHandle h, RawInputForm form, const uint32_t* debug_mode = nullptr,
                 LongLineReport report = nullptr);
  // Leaves the handle open: it belongs to the process.
  ~RawInputReader();
  RawInputReader(const RawInputReader&) = delete;
  RawInputReader& operator=(const RawInputReader&) = delete;

  size_t line_size() const { return line_size_; }

  // One line without its newline, or null when none is handed out. With `blocking` 0
  // it never waits. A line longer than line_size() - 1 characters is never handed out,
  // neither whole nor in pieces (a piece could read as another command): it is dropped
  // as its bytes come in, and reported once its end has come. At the end of input the
  // bytes held without a newline come out as a last line, and from then on every read
  // gives null at once.
  const char* console_read_line_517(int blocking);

  // Whether a whole line is held, or bytes wait to be read; never waits.
  bool line_waiting() const;

  // True once the input has ended and its last line has been handed out.
  bool input_ended() const { return ended_ && held_ == 0; }

 private:
  bool take_line();
  const char* hand_out();

  size_t line_size_;
  bool echoes_lines_;
  const uint32_t* debug_mode_;
  LineCutter cutter_;
  size_t held_ = 0;  // bytes in `pending`
  bool ended_ = false;
};

}  // namespace kerbo
