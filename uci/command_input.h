// The reader of standard input that this program holds, as the front end reads its
// commands through it: ConsoleInput from 5.18 on, the raw reader before. Both hand out
// whole lines, waiting for one or not, and tell when the input has ended.
#pragma once

#include <type_traits>

#include "core/build_config.h"
#include "uci/console_input.h"
#include "io/raw_input_reader.h"

namespace kerbo {

// The raw reader as the builds before 5.18 hold it: lines as long as ConsoleInput's, each
// echoed as "info string ..." in debug mode.
class UciRawInput : public RawInputReader {
 public:
  static constexpr size_t kLineSize = ConsoleInput::kLineSize;
  static constexpr RawInputForm kForm = {kLineSize, true};
  static_assert(kLineSize <= kMaxLineSize);
  UciRawInput(platform::StreamHandle h, const uint32_t* debug_mode, LongLineReport report = nullptr)
      : RawInputReader(h, kForm, debug_mode, report) {}
};

using CommandInput = std::conditional_t<build::kHasConsoleInput, ConsoleInput, UciRawInput>;

extern CommandInput console_input;

inline const char* read_line_of(ConsoleInput& input, int blocking) {
  return input.console_read_line(blocking);
}
inline const char* read_line_of(RawInputReader& input, int blocking) {
  return input.console_read_line_517(blocking);
}

// One command line without its line end, or null when none is handed out; with
// `blocking` 0 it never waits.
inline const char* read_command_line(int blocking) { return read_line_of(console_input, blocking); }
// True once the input has ended and its last line has been handed out.
inline bool command_input_ended() { return console_input.input_ended(); }

}  // namespace kerbo
