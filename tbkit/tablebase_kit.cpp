/*
 * Turns stored table bytes into probe values. kit_init registers the files of a directory list and
 * has to run before probing, since an unregistered class and side has no value. kit_probe then
 * takes a byte through the cache and widens it, except for a few kppkp positions with a fixed
 * answer.
 */
#include "tbkit/tablebase_kit.h"

#include "tbkit/block_cache.h"
#include "tbkit/class_table.h"
#include "tbkit/index_tables.h"
#include "tbkit/table_files.h"

namespace kerbo::tbkit {

namespace {

constexpr int32_t kNoByte = 127;

std::size_t registered_files = 0;  // by the last init

}  // namespace

// Wins run from 126 (32766) down to 1 (32641), then -128 (32640); losses run from -126 (-32766) to
// -1 (-32641), then -127 (-32640).
int32_t kit_widen(int32_t b) {
  if (b == 0) return 0;
  if (b == kNoByte) return kNoValue;
  if (b == -128) return 32640;
  if (b == -127) return -32640;
  return b > 0 ? b + 32640 : b - 32640;
}

bool kit_is_fixed_kppkp(int32_t class_number, int32_t side, uint32_t index) {
  if (class_number != kClassKppkp || side != 1) return false;
  for (uint32_t fixed : kKppkpFixedIndexes) {
    if (index == fixed) return true;
  }
  return false;
}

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
  // An empty piece is passed on too: "a;" gives "a", then a name of length 0.
  for (std::size_t start = 0; start <= length;) {
    std::size_t end = start;
    while (end < length && path[end] != ',' && path[end] != ';') ++end;
    register_table_files(path + start, end - start);
    start = end + 1;
  }
  int32_t men = 0;
  std::size_t files = 0;
  for (int32_t c = 1; c < kClassCount; ++c) {
    // The two sides have separate files, so a class with both adds 2.
    files +=
        static_cast<std::size_t>(class_table[c].registered[0] != 0) + (class_table[c].registered[1] != 0);
    if (class_table[c].registered[0] != 0 || class_table[c].registered[1] != 0) {
      if (class_men(c) > men) men = class_men(c);
    }
  }
  registered_files = files;
  return men;
}

int32_t kit_set_cache(void* block, std::size_t bytes) { return cache_attach(block, bytes) ? 1 : 0; }

int32_t kit_find_class(const uint32_t counts[10]) { return class_from_counts(counts); }

std::size_t kit_cache_bytes() { return registered_files * kCachePagesPerFile * kCacheEntryBytes; }

std::size_t kit_buffer_bytes() { return registered_files * kCacheEntryBytes; }

int32_t kit_probe_byte(int32_t class_number, int32_t side, uint32_t index) {
  if (class_number <= 0 || class_number >= kClassCount || side < 0 || side > 1) return kNoByte;
  if (class_table[class_number].registered[side] == 0) return kNoByte;
  const int32_t b = cached_byte(class_number, side, index);
  // Negative means no byte was read, so it must go before the cast, which turns 200 into -56.
  if (b < 0) return kNoByte;
  return static_cast<int8_t>(static_cast<uint8_t>(b));
}

int32_t kit_probe(int32_t class_number, int32_t side, uint32_t index) {
  if (class_number <= 0 || class_number >= kClassCount || side < 0 || side > 1) return kNoValue;
  if (class_table[class_number].registered[side] == 0) return kNoValue;
  // Placed after the registered check: the fixed value needs the file registered, though its byte
  // is not read.
  if (kit_is_fixed_kppkp(class_number, side, index)) return kKppkpFixedValue;
  return kit_widen(kit_probe_byte(class_number, side, index));
}

}  // namespace kerbo::tbkit
