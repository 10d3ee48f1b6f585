// The settings file "Kerbo.ini" of the builds before the UCI ones, read once at start-up:
// XbSettings in the xboard builds, WbSettings in the first console builds. Which keys a
// build knows is its front end's (xboard/xb_settings.h, console/wb_settings.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace kerbo {

inline constexpr const char* kSettingsFileName = "Kerbo.ini";
// Lines longer than this are read in pieces, each handled as a line of its own.
inline constexpr int kSettingsLineChars = 255;
// The most of the file that is read: far more than every key on lines of the longest room
// with remarks between them; the rest of a longer file (or of an endless one) is ignored.
inline constexpr std::size_t kSettingsFileBytes = 64 * 1024;
inline constexpr int kSettingsPathSize = 256;  // PATH_TB with its terminating zero

// The keys a reader knows besides SIZE_HT, DRAW_VALUE, ENABLE_RESIGN, ENABLE_BOOK and PATH_TB
// (xboard) or SIZE_HT (console); a key it does not know leaves its default.
struct XbSettingsKeys {
  bool log;  // LOG
};
struct WbSettingsKeys {
  bool path_tb;  // PATH_TB
};

struct XbSettings {
  int32_t size_ht;                  // SIZE_HT, megabytes of transposition table
  int32_t draw_value;               // DRAW_VALUE, a draw's score for the side to move at the root
  int32_t enable_resign;            // ENABLE_RESIGN
  int32_t enable_book;              // ENABLE_BOOK
  int32_t log;                      // LOG: the optional log lines are written
  char path_tb[kSettingsPathSize];  // PATH_TB, the tablebase directory
};

struct WbSettings {
  int32_t size_ht;
  char path_tb[kSettingsPathSize];
};

// The defaults, then every line of the file when it opens.
void xb_settings_construct(XbSettings& settings, XbSettingsKeys keys,
                           const char* file_name = kSettingsFileName);
void wb_settings_construct(WbSettings& settings, WbSettingsKeys keys,
                           const char* file_name = kSettingsFileName);

// The number that the first digit or "-" of the text starts (atoi's value of it; a lone
// "-" is 0); 0 when the text holds neither.
int32_t xb_settings_parse_int(const char* text);
// The text between the first two double quotes, cut at the second one; null without both.
char* xb_settings_parse_quoted(char* text);

}  // namespace kerbo
