// Kerbo.log, the log of the xboard builds.
#pragma once

namespace kerbo {

// Appends the text and a newline to Kerbo.log when the LOG setting is on.
void xb_log_line(const char* text);

}  // namespace kerbo
