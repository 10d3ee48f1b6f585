// The log "Kerbo.log" of the xboard builds: every writer opens it for appending and closes
// it again at once, so no handle stays open between lines. A file that does not open makes
// the writer skip its text silently, and each line goes in whole or not at all.
#pragma once

#include <string_view>

namespace kerbo {

inline constexpr const char* kLogFileName = "Kerbo.log";

// Appends the text as it is (no newline) to the named file (the user's file: it may be a pipe).
// True when it was written whole; otherwise the file is left as it was.
bool xb_append_to_file(const char* text, const char* file_name);
// Appends the text as it is to the log, whatever LOG says; a text that does not end its
// line waits for the rest of the line.
void xb_append_to_log(std::string_view text);
// The text and a newline to the log, only when the LOG setting is on.
void xb_log_line(const char* text);
// "<version> (ht=<SIZE_HT>Mo)" and a newline to the log, whatever LOG says.
void xb_log_version_header();

}  // namespace kerbo
