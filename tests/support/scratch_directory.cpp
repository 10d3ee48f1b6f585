/*
 * Makes uniquely named temporary folders that are removed with their owner, and keeps the
 * process's current directory inside one while a ScratchDirectory lives. File names given to write
 * and read are resolved against that directory.
 */
#include "support/scratch_directory.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace kerbo {

TempFolder::TempFolder(const std::string& tag) : owner_(::getpid()) {
  std::string name = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so name holds the real path only afterwards.
  if (::mkdtemp(name.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + name);
  path_ = name;
}

TempFolder::~TempFolder() {
  if (::getpid() != owner_) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()), folder_("kerbo-xb") {
  std::filesystem::current_path(folder_.str());
}

// This body runs before folder_ is destroyed, so the process has left the folder when it is
// removed.
ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

void ScratchDirectory::write(const char* name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

std::string ScratchDirectory::read(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace kerbo
