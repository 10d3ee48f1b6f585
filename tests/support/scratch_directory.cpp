#include "support/scratch_directory.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace kerbo {

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() / ("kerbo-xb-" + std::to_string(random()));
  std::filesystem::create_directories(path_);
  std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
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
