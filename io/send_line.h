// The one way protocol lines reach standard output.
#pragma once

namespace kerbo {

// Writes the text and a newline, then flushes at once: the interface reads line by line.
void send_line(const char* text);

}  // namespace kerbo
