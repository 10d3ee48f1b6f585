// A fresh directory that a test works in: the settings and log files of the xboard builds
// live in the current directory.
#pragma once

#include <string>

namespace kerbo {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  static void write(const char* name, const std::string& text);
  // The file's bytes; empty when it does not exist.
  static std::string read(const char* name);

 private:
  std::string previous_;
  std::string path_;
};

}  // namespace kerbo
