/*
 * Keeps a copy of each logged text, in call order.
 */
#include "tables/log_lines_stub.h"

#include "core/hooks.h"

namespace kerbo {

std::vector<std::string> logged_lines;

void send_log_line(const char* text) { logged_lines.emplace_back(text); }

}  // namespace kerbo
