#include "xboard/log_file.h"

#include <cstdio>

#include "platform/file_append.h"
#include "platform/file_names.h"
#include "platform/regular_file.h"

#include "xboard/xb_settings.h"
#include "xboard/version_text.h"

namespace kerbo {

namespace {

void append(std::FILE* file, const char* format, const char* text) {
  if (file == nullptr) return;
  std::fprintf(file, format, text);
  std::fclose(file);
}

}  // namespace

std::FILE* xb_open_log() {
  // An existing log whose name differs in case is the one written to; a pipe or a device of
  // its name is no log (the writer would wait for a reader, or write into nothing).
  return platform::open_regular_file(platform::native_file_name(kLogFileName).c_str(), "at");
}

bool xb_append_to_file(const char* text, const char* file_name) {
  return platform::append_whole(platform::native_file_name(file_name).c_str(), text);
}

void xb_append_to_log(const char* text) { append(xb_open_log(), "%s", text); }

void xb_log_line(const char* text) {
  if (xb_settings().log == 1) append(xb_open_log(), "%s\n", text);
}

void xb_log_version_header() {
  char header[64];
  std::snprintf(header, sizeof header, "%s (ht=%dMo)\n", kXbVersionText, xb_settings().size_ht);
  xb_append_to_log(header);
}

}  // namespace kerbo
