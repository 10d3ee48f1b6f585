// Cuts command lines out of the bytes an input reader has taken in, the same way for every
// reader: a line ends at its newline (kept bytes such as a carriage return are the
// reader's to trim), the last one at the end of input, and a line longer than the reader's
// room is dropped whole as its bytes come in, never handed out in pieces (a piece could read
// as another command).
#pragma once

#include <cstddef>

#include "io/long_line_notice.h"

namespace kerbo {

class LineCutter {
 public:
  // Told that a line longer than the room was dropped, with how it began.
  using LongLineReport = void (*)(const char* start);

  // `longest`: characters of the longest line handed out. `report` tells of a dropped line
  // (null: the "info string" notice).
  explicit LineCutter(size_t longest, LongLineReport report = nullptr) : longest_(longest), report_(report) {}

  // Moves the next line out of the `held` bytes at the start of `bytes` into `line` (room
  // for longest characters and a terminator), without its newline; the bytes used, and
  // those of a dropped line, leave the front of `bytes` and `held` counts what is left.
  // Gives false when no whole line is held: then every byte left belongs to the line still
  // to come, and fewer than longest + 1 of them are held. Once `ended` is set (no more input
  // comes) the bytes left without a newline are the last line.
  bool take_line(char* bytes, size_t& held, bool ended, char* line);

 private:
  void report_long_line() const;

  size_t longest_;
  LongLineReport report_;
  bool dropping_long_line_ = false;                  // the bytes up to the next newline are dropped
  char long_line_start_[kShownOfLongLine + 1] = {};  // how that line began, for its report
};

}  // namespace kerbo
