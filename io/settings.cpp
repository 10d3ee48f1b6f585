#include "io/settings.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file_names.h"
#include "platform/regular_file.h"
#include "io/xb_number.h"

namespace kerbo {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool begins_with(const char* line, const char* key) { return std::strncmp(line, key, std::strlen(key)) == 0; }

// The number at text (a digit or "-"), as atoi reads it.
int32_t read_decimal(const char* text) { return xb_atoi(text); }

// The first digit behind the key starts the number; "-" does not count.
int32_t parse_unsigned(const char* text) {
  while (*text != '\0' && !is_digit(*text)) ++text;
  return read_decimal(text);
}

// "TRUE" on the line sets the flag, then "FALSE" clears it; neither leaves it.
void read_flag(const char* line, int32_t& flag) {
  if (std::strstr(line, "TRUE") != nullptr) flag = 1;
  if (std::strstr(line, "FALSE") != nullptr) flag = 0;
}

// Copies the quoted text of the line into the path when there is one that fits.
void read_path(char* text, char (&path)[kSettingsPathSize]) {
  const char* quoted = xb_settings_parse_quoted(text);
  if (quoted == nullptr || std::strlen(quoted) >= sizeof path) return;
  std::strcpy(path, quoted);
}

// Calls handle(line) for every line of the file, long lines in pieces; nothing when the file
// does not open or is no regular file. Only the first kSettingsFileBytes count: the line the
// bound cuts is not read, nor anything behind it.
template <typename Handle>
void for_each_line(const char* file_name, Handle handle) {
  std::FILE* file = platform::open_regular_file(platform::native_file_name(file_name).c_str(), "rt");
  if (file == nullptr) return;
  bool cut = false;
  const std::string bytes = platform::read_at_most(file, kSettingsFileBytes, &cut);
  std::fclose(file);
  char line[kSettingsLineChars + 1];
  for (std::size_t at = 0; at < bytes.size();) {
    // A piece ends behind its newline or when the line room is full, as fgets cuts it.
    std::size_t n = 0;
    while (n < static_cast<std::size_t>(kSettingsLineChars) && at + n < bytes.size() &&
           bytes[at + n++] != '\n') {
    }
    if (cut && at + n == bytes.size() && bytes[at + n - 1] != '\n') return;
    bytes.copy(line, n, at);
    line[n] = '\0';
    handle(line);
    at += n;
  }
}

void read_xb_line(XbSettings& s, XbSettingsKeys keys, char* line) {
  if (begins_with(line, "SIZE_HT")) s.size_ht = xb_settings_parse_int(line + 7);
  if (begins_with(line, "DRAW_VALUE")) s.draw_value = xb_settings_parse_int(line + 10);
  if (begins_with(line, "ENABLE_RESIGN")) read_flag(line, s.enable_resign);
  if (begins_with(line, "ENABLE_BOOK")) read_flag(line, s.enable_book);
  if (keys.log && begins_with(line, "LOG")) read_flag(line, s.log);
  if (begins_with(line, "PATH_TB")) read_path(line, s.path_tb);
}

void read_wb_line(WbSettings& s, WbSettingsKeys keys, char* line) {
  if (begins_with(line, "SIZE_HT")) s.size_ht = parse_unsigned(line + 7);
  if (keys.path_tb && begins_with(line, "PATH_TB")) read_path(line + 7, s.path_tb);
}

}  // namespace

int32_t xb_settings_parse_int(const char* text) {
  while (*text != '\0' && !is_digit(*text) && *text != '-') ++text;
  return read_decimal(text);
}

char* xb_settings_parse_quoted(char* text) {
  char* open = std::strchr(text, '"');
  if (open == nullptr) return nullptr;
  char* close = std::strchr(open + 1, '"');
  if (close == nullptr) return nullptr;
  *close = '\0';
  return open + 1;
}

void xb_settings_construct(XbSettings& s, XbSettingsKeys keys, const char* file_name) {
  s = XbSettings{};
  s.size_ht = 4;
  s.enable_resign = 1;
  s.enable_book = 1;
  for_each_line(file_name, [&s, keys](char* line) { read_xb_line(s, keys, line); });
}

void wb_settings_construct(WbSettings& s, WbSettingsKeys keys, const char* file_name) {
  s = WbSettings{};
  s.size_ht = 4;
  for_each_line(file_name, [&s, keys](char* line) { read_wb_line(s, keys, line); });
  if (s.size_ht <= 0 || s.size_ht > 256) s.size_ht = 4;
}

}  // namespace kerbo
