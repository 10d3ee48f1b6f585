#include "xboard/log_file.h"

#include <cstdio>
#include <string>

#include "platform/file_append.h"
#include "platform/file_names.h"

#include "xboard/xb_settings.h"
#include "xboard/version_text.h"

namespace kerbo {

namespace {

// The text of a log line whose end has not come yet (the replay writes a move before the
// search that completes its line): a line goes into the log whole or not at all, so that a
// log at its size limit never ends in a cut line.
std::string& unfinished_line() {
  static std::string text;
  return text;
}

}  // namespace

bool xb_append_to_file(const char* text, const char* file_name) {
  return platform::append_whole(platform::native_file_name(file_name).c_str(), text);
}

void xb_append_to_log(std::string_view text) {
  std::string& pending = unfinished_line();
  pending += text;
  const size_t end = pending.rfind('\n');
  if (end == std::string::npos) return;
  // An existing log whose name differs in case is the one written to; a pipe or a device of
  // its name is no log (the writer would wait for a reader, or write into nothing). Lines
  // that cannot go in are lost.
  (void)platform::append_whole_to_regular_file(platform::native_file_name(kLogFileName).c_str(),
                                               std::string_view(pending).substr(0, end + 1));
  pending.erase(0, end + 1);
}

void xb_log_line(const char* text) {
  if (xb_settings().log != 1) return;
  xb_append_to_log(text);
  xb_append_to_log("\n");
}

void xb_log_version_header() {
  char header[64];
  std::snprintf(header, sizeof header, "%s (ht=%dMo)\n", kXbVersionText, xb_settings().size_ht);
  xb_append_to_log(header);
}

}  // namespace kerbo
