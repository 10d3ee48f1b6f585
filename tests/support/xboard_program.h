// The xboard program in a folder of its own, with the files a test writes there.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "support/pattern.h"
#include "support/scratch_directory.h"

namespace kerbo::testing {

inline const std::string kVersion = "Kerbo" + std::to_string(build::kBuild);

// Splits at '\n' and drops one closing '\r', so CRLF and LF output give the same lines. Empty
// lines stay, but a final newline adds none: "a\r\n\r\nb\n" gives "a", "" and "b".
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Counts lines, not occurrences: a line that matches twice adds one.
inline int count_matching(const std::vector<std::string>& lines, const Pattern& pattern) {
  int n = 0;
  for (const std::string& l : lines) n += pattern.matches(l) ? 1 : 0;
  return n;
}
inline int count_matching(const std::vector<std::string>& lines, const std::string& pattern) {
  return count_matching(lines, Pattern(pattern));
}

}  // namespace kerbo::testing
