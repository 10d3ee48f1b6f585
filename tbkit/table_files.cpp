#include "tbkit/table_files.h"

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "platform/file_names.h"
#include "platform/regular_file.h"
#include "tbkit/class_table.h"

namespace kerbo::tbkit {

namespace {

struct TableFile {
  std::FILE* stream = nullptr;
  uint64_t size = 0;
};

TableFile files[kTableFileSlots];

const char* const kExtension[2] = {".nbw", ".nbb"};

std::string lowered(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

// The directory's entries by their lower-case names: a table copied as "KQKR.NBW" is found
// as well (the first such name in sorted order when several differ only in case).
std::map<std::string, std::string> entries_by_lower_name(const std::filesystem::path& dir) {
  std::map<std::string, std::string> entries;
  std::error_code error;
  std::filesystem::directory_iterator it(dir, error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    auto [at, added] = entries.emplace(lowered(name), name);
    if (!added && name < at->second) at->second = name;
  }
  return entries;
}

}  // namespace

void forget_table_files() {
  for (int32_t c = 0; c < kClassCount; ++c) {
    for (int32_t side = 0; side < 2; ++side) {
      TableFile& file = files[table_file_slot(c, side)];
      if (file.stream != nullptr) std::fclose(file.stream);
      file.stream = nullptr;
      file.size = 0;
      class_table[c].registered[side] = 0;
    }
  }
}

int32_t register_table_files(const char* directory, std::size_t length) {
  if (length == 0) return 0;
  // '\' between the parts and any case of the letters, as the directory is written for
  // the system the tables come from.
  const std::filesystem::path dir(platform::native_file_name(std::string(directory, length).c_str()));
  const std::map<std::string, std::string> entries = entries_by_lower_name(dir);
  int32_t registered = 0;
  for (int32_t c = 1; c < kClassCount; ++c) {
    for (int32_t side = 0; side < 2; ++side) {
      if (class_table[c].registered[side] != 0) continue;
      TableFile& file = files[table_file_slot(c, side)];
      std::error_code error;
      const std::string leaf = std::string(class_table[c].name) + kExtension[side];
      std::filesystem::path name = dir / leaf;
      if (!std::filesystem::is_regular_file(name, error)) {
        const auto found = entries.find(leaf);
        if (found == entries.end()) continue;
        name = dir / found->second;
        if (!std::filesystem::is_regular_file(name, error)) continue;
      }
      // The test above and the open's own: a pipe or a device put there meanwhile never
      // holds the open.
      file.stream = platform::open_regular_file(name.c_str(), "rb");
      if (file.stream == nullptr) continue;
      const off_t end = fseeko(file.stream, 0, SEEK_END) == 0 ? ftello(file.stream) : -1;
      if (end < 0) {
        std::fclose(file.stream);
        file.stream = nullptr;
        continue;
      }
      file.size = static_cast<uint64_t>(end);
      class_table[c].registered[side] = 1;
      ++registered;
    }
  }
  return registered;
}

std::size_t read_table_file(int32_t class_number, int32_t side, uint64_t offset, unsigned char* buffer,
                            std::size_t count) {
  if (class_number <= 0 || class_number >= kClassCount || side < 0 || side > 1) return 0;
  TableFile& file = files[table_file_slot(class_number, side)];
  if (file.stream == nullptr || offset >= file.size) return 0;
  if (count > file.size - offset) count = static_cast<std::size_t>(file.size - offset);
  if (fseeko(file.stream, static_cast<off_t>(offset), SEEK_SET) != 0) return 0;
  const std::size_t got = std::fread(buffer, 1, count, file.stream);
  std::clearerr(file.stream);  // a short read leaves its marks; the next read seeks anew
  return got;
}

}  // namespace kerbo::tbkit
