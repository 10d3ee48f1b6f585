/*
 * Turns interface lines or console keys into command strings, which the poll takes one by one
 * until it gets null. In xboard mode they come from the reader kept in the shared search control,
 * so that mode must be opened first. Otherwise only test or single mode yields commands, from
 * keys.
 */
#include "xboard/command_input.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "io/long_line_notice.h"
#include "io/send_line.h"
#include "platform/console_keys.h"
#include "platform/input_stream.h"
#include "xboard/log_file.h"
#include "xboard/search_control.h"

namespace kerbo {

int xb_open_input_reader() {
  xb_control.xboard_mode = 1;
  // If this allocation fails, xboard mode stays on with a null reader, which counts as ended
  // input, so the next command read is "quit".
  xb_control.reader.reset(new (std::nothrow) RawInputReader(platform::stdin_handle(), kXbRawInput, nullptr,
                                                            xb_send_long_line_error));
  return xb_control.reader != nullptr ? 1 : 0;
}

const char* xb_read_reader_line(int blocking) {
  XbSearchControl& c = xb_control;
  if (c.reader == nullptr) return nullptr;
  // The cast is needed because the CR is cut off in place.
  char* line = const_cast<char*>(c.reader->console_read_line_517(blocking));
  if (line == nullptr) return nullptr;
  // A line ended by CR LF is the same command.
  const std::size_t n = std::strlen(line);
  if (n > 0 && line[n - 1] == '\r') line[n - 1] = '\0';
  return line;
}

bool xb_input_waiting() { return xb_control.reader != nullptr && xb_control.reader->line_waiting(); }

bool xb_input_ended() { return xb_control.reader == nullptr || xb_control.reader->input_ended(); }

const char* xb_read_command(int blocking) {
  XbSearchControl& c = xb_control;
  if (c.xboard_mode != 0) {
    const char* line = xb_read_reader_line(blocking);
    // Null alone only means no line yet.
    if (line == nullptr && xb_input_ended()) return "quit";
    return line;
  }
  if (c.test_mode != 0 || c.single_mode != 0) {
    // Other keys are consumed and ignored.
    while (platform::console_key_waiting()) {
      const int key = platform::console_read_key();
      if (key == platform::kKeyEscape || key == platform::kNoKey) return "quit";
      if (key == ' ') return "play";
    }
  }
  return nullptr;
}

void xb_send_long_line_error(const char* start) {
  // The fixed text takes 23 + 3 characters and the terminator 1, so 27 of the 32 extra.
  char text[kShownOfLongLine + 32];
  std::snprintf(text, sizeof text, "Error (line too long): %.*s...", static_cast<int>(kShownOfLongLine),
                start);
  send_line(text);
  xb_log_line(text);
}

}  // namespace kerbo
