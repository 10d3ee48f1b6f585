#include "platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kerbo::platform {

void* allocate_large_block(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes > SIZE_MAX - kLargePageBytes) return nullptr;
  // aligned_alloc wants a multiple of the alignment; whole pages are also what the advice covers.
  const std::size_t size = (bytes + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
  void* block = std::aligned_alloc(kLargePageBytes, size);
  if (!block) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(block, size, MADV_HUGEPAGE);  // only advice: a refusal leaves normal pages
#endif
  std::memset(block, 0, size);
  return block;
}

void free_large_block(void* block) { std::free(block); }

void advise_large_pages(void* start, std::size_t bytes) {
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
