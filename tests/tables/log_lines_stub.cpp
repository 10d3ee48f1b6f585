#include "tables/log_lines_stub.h"

#include "xboard/log_file.h"

namespace kerbo {

std::vector<std::string> logged_lines;

void xb_log_line(const char* text) { logged_lines.emplace_back(text); }

}  // namespace kerbo
