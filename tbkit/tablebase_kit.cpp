#include "tbkit/tablebase_kit.h"

#include "tbkit/class_table.h"

namespace kerbo::tbkit {

namespace {
void* cache_block = nullptr;
std::size_t cache_bytes = 0;
}  // namespace

int32_t kit_init(const char* path) {
  (void)path;
  for (auto& entry : class_table) entry.registered[0] = entry.registered[1] = 0;
  return 0;
}

int32_t kit_set_cache(void* block, std::size_t bytes) {
  cache_block = nullptr;
  cache_bytes = 0;
  if (block == nullptr || bytes < kMinCacheBytes) return 0;
  cache_block = block;
  cache_bytes = bytes;
  return 1;
}

int32_t kit_find_class(const uint32_t counts[10]) { return class_from_counts(counts); }

int32_t kit_probe(int32_t class_number, int32_t side, uint32_t index) {
  (void)class_number;
  (void)side;
  (void)index;
  return kNoValue;
}

}  // namespace kerbo::tbkit
