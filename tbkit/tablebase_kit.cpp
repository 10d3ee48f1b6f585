#include "tbkit/tablebase_kit.h"

#include "tbkit/block_cache.h"
#include "tbkit/class_table.h"
#include "tbkit/index_tables.h"
#include "tbkit/table_files.h"

namespace kerbo::tbkit {

namespace {

constexpr int32_t kClassKppkp = 36;
// Seven positions of the kppkp table with the second side to move whose stored values are
// known to be wrong: they are answered as this loss instead of being read.
constexpr uint32_t kKppkpFixedIndexes[7] = {56802428, 56811076, 56849992, 56858640,
                                            59592489, 67775659, 71071628};
constexpr int32_t kKppkpFixedValue = -32639;
constexpr std::size_t kBufferBytesPerFile = 16 + 4096;

std::size_t registered_files = 0;  // by the last init

// A stored signed byte on the kit's scale (see README.md).
int32_t widen(int8_t b) {
  if (b == 0) return 0;
  if (b == 127) return kNoValue;
  if (b == -128) return 32640;
  if (b == -127) return -32640;
  return b > 0 ? b + 32640 : b - 32640;
}

}  // namespace

int32_t kit_init(const char* path) {
  build_index_tables();
  forget_table_files();
  cache_clear();
  registered_files = 0;
  if (path == nullptr) return 0;
  std::size_t length = 0;
  while (path[length] != 0) {
    if (++length > kMaxPathLength) return 0;
  }
  for (std::size_t start = 0; start <= length;) {
    std::size_t end = start;
    while (end < length && path[end] != ',' && path[end] != ';') ++end;
    registered_files += static_cast<std::size_t>(register_table_files(path + start, end - start));
    start = end + 1;
  }
  int32_t men = 0;
  for (int32_t c = 1; c < kClassCount; ++c) {
    if (class_table[c].registered[0] != 0 || class_table[c].registered[1] != 0) {
      if (class_men(c) > men) men = class_men(c);
    }
  }
  return men;
}

std::size_t kit_buffer_bytes() { return registered_files * kBufferBytesPerFile; }

int32_t kit_set_cache(void* block, std::size_t bytes) {
  return cache_attach(block, bytes) ? 1 : 0;
}

int32_t kit_find_class(const uint32_t counts[10]) { return class_from_counts(counts); }

int32_t kit_probe(int32_t class_number, int32_t side, uint32_t index) {
  if (class_number <= 0 || class_number >= kClassCount || side < 0 || side > 1) return kNoValue;
  if (class_table[class_number].registered[side] == 0) return kNoValue;
  if (class_number == kClassKppkp && side == 1) {
    for (uint32_t fixed : kKppkpFixedIndexes) {
      if (index == fixed) return kKppkpFixedValue;
    }
  }
  int32_t b = cached_byte(class_number, side, index);
  if (b < 0) return kNoValue;
  return widen(static_cast<int8_t>(static_cast<uint8_t>(b)));
}

}  // namespace kerbo::tbkit
