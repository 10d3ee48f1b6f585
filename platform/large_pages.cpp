/*
 * Takes zeroed, aligned blocks from the system and advises the kernel to back them with huge
 * pages.
 */
#include "platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

#include "platform/system_block.h"

namespace kerbo::platform {

void* allocate_large_block(std::size_t bytes) {
  void* block = allocate_system_block(bytes, kLargePageBytes);
  if (block) advise_large_pages(block, bytes);
  return block;
}

void free_large_block(void* block) { free_system_block(block); }

void advise_large_pages(void* start, std::size_t bytes) {
  // Rounds the start up and the end down, so no memory outside the range is advised: 1 MB to 7 MB
  // gives 2 MB to 6 MB.
  const auto first = (reinterpret_cast<std::uintptr_t>(start) + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(kLargePageBytes - 1);
#ifdef MADV_HUGEPAGE
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)first;
  (void)end;
#endif
}

}  // namespace kerbo::platform
