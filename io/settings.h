// The settings file "Kerbo.ini" of the builds before the UCI ones, read once at start-up:
// XbSettings in the xboard builds, WbSettings in the first console builds.
#pragma once

#include <cstdint>

#include "core/build_config.h"

namespace kerbo {

inline constexpr const char* kSettingsFileName = "Kerbo.ini";
// Lines longer than this are read in pieces, each handled as a line of its own.
inline constexpr int kSettingsLineChars = 255;
inline constexpr int kSettingsPathSize = 256;  // PATH_TB with its terminating zero

// Keys the reader knows; a build that does not know a key leaves its default.
inline constexpr bool kSettingsKnowLog = build::from(500);
inline constexpr bool kSettingsKnowEnableBook = build::from(422);
inline constexpr bool kEarlySettingsKnowPathTb = build::from(130);

struct XbSettings {
  int32_t size_ht;        // SIZE_HT, megabytes of transposition table
  int32_t draw_value;     // DRAW_VALUE, a draw's score for the side to move at the root
  int32_t enable_resign;  // ENABLE_RESIGN
  int32_t enable_book;    // ENABLE_BOOK
  int32_t log;            // LOG: the optional log lines are written
  char path_tb[kSettingsPathSize];  // PATH_TB, the tablebase directory
};

struct WbSettings {
  int32_t size_ht;
  char path_tb[kSettingsPathSize];
};

// The defaults, then every line of the file when it opens.
void xb_settings_construct(XbSettings& settings, const char* file_name = kSettingsFileName);
void wb_settings_construct(WbSettings& settings, const char* file_name = kSettingsFileName);

// The one settings object of the program, read from "Kerbo.ini" at its first use; the entry
// asks for it before anything else so that the file is read once, at start-up.
XbSettings& xb_settings();
WbSettings& wb_settings();

// The number that the first digit or "-" of the text starts (atoi's value of it; a lone
// "-" is 0); 0 when the text holds neither.
int32_t xb_settings_parse_int(const char* text);
// The text between the first two double quotes, cut at the second one; null without both.
char* xb_settings_parse_quoted(char* text);

}  // namespace kerbo
