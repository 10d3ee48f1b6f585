#include "xboard/log_file.h"

#include <cstdio>

#include "platform/file_names.h"

#include "xboard/xb_settings.h"
#include "xboard/version_text.h"

namespace kerbo {

namespace {

void append(const char* file_name, const char* format, const char* text) {
  // An existing log whose name differs in case is the one written to.
  std::FILE* file = std::fopen(platform::native_file_name(file_name).c_str(), "at");
  if (file == nullptr) return;
  std::fprintf(file, format, text);
  std::fclose(file);
}

}  // namespace

void xb_append_to_file(const char* text, const char* file_name) { append(file_name, "%s", text); }

void xb_log_line(const char* text) {
  if (xb_settings().log == 1) append(kLogFileName, "%s\n", text);
}

void xb_log_version_header() {
  char header[64];
  std::snprintf(header, sizeof header, "%s (ht=%dMo)\n", kXbVersionText, xb_settings().size_ht);
  xb_append_to_file(header, kLogFileName);
}

}  // namespace kerbo
