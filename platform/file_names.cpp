/*
 * Turns a name with backslashes and arbitrary letter case into one that exists on disk, where
 * possible. The whole path is tried first and then rebuilt from left to right. A missing part is
 * looked up in the directory built so far, so a corrected folder name serves the parts below it.
 */
#include "platform/file_names.h"

#include <filesystem>
#include <system_error>

namespace kerbo::platform {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The error_code overload reports a failed query as false instead of throwing.
bool exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// The entry of directory whose name differs from part only in case, or empty.
std::string entry_ignoring_case(const std::string& directory, const std::string& part) {
  std::error_code error;
  std::filesystem::directory_iterator it(directory.empty() ? "." : directory, error);
  std::string found;
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string entry = it->path().filename().string();
    // Directory order is unspecified, so the smallest match is kept: of BOOK.BIN and Book.bin,
    // BOOK.BIN wins.
    if (same_name_ignoring_case(entry, part) && (found.empty() || entry < found)) found = entry;
  }
  return found;
}

}  // namespace

bool same_name_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::string native_file_name(const char* name) {
  std::string path(name != nullptr ? name : "");
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.empty() || exists(path)) return path;

  // Part by part: the directory built so far, then the next part as found on disk.
  std::string built;
  std::size_t start = 0;
  if (path[0] == '/') {
    built = "/";
    start = 1;
  }
  // For "a/b" the parts start at 0 and 2; start then becomes 4, past the size 3, and the loop
  // ends.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (!part.empty() && part != "." && part != "..") {
      const std::string as_written = built + part;
      if (!exists(as_written)) {
        const std::string found = entry_ignoring_case(built, part);
        if (!found.empty()) part = found;
      }
    }
    built += part;
    if (end < path.size()) built += '/';
    start = end + 1;
  }
  return built;
}

}  // namespace kerbo::platform
