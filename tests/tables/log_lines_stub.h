// Stands in for Kerbo.log: the tests read what was logged.
#pragma once

#include <string>
#include <vector>

namespace kerbo {

extern std::vector<std::string> logged_lines;

}  // namespace kerbo
