#include "platform/system_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/address_sanitizer.h"

namespace kerbo::platform {

namespace {

// AddressSanitizer keeps the blocks of its own allocator under watch (their bounds, their
// release) and holds the tests' memory limit there; its program's address space is its own
// in any case. So under it the blocks come from the heap.
constexpr bool kHeapBlocks = kAddressSanitizer;

std::size_t page_bytes() {
  static const std::size_t bytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return bytes;
}

// The page in front of each mapped block holds the length of the whole mapping, header
// page included, so that the block can be given back by its address alone.
struct MappingHeader {
  std::size_t length;
};

void* heap_block(std::size_t bytes, std::size_t alignment) {
  // aligned_alloc wants a multiple of the alignment.
  const std::size_t size = (bytes + alignment - 1) & ~(alignment - 1);
  void* block = std::aligned_alloc(alignment, size);
  if (block) std::memset(block, 0, size);
  return block;
}

}  // namespace

void* allocate_system_block(std::size_t bytes, std::size_t alignment) {
  const std::size_t page = page_bytes();
  if (alignment < page) alignment = page;
  if (bytes == 0) bytes = 1;
  if (alignment > (SIZE_MAX >> 2) || bytes > SIZE_MAX - 2 * alignment) return nullptr;
  const std::size_t size = (bytes + page - 1) & ~(page - 1);
  if constexpr (kHeapBlocks) return heap_block(size, alignment);

  // A mapping one alignment larger than the block holds an aligned start with a page in
  // front of it for the header (the mapping starts on a page); what lies outside the two
  // goes back at once.
  const std::size_t mapped = size + alignment;
  void* map = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) return nullptr;
  const auto base = reinterpret_cast<std::uintptr_t>(map);
  const std::uintptr_t start = (base + page + alignment - 1) & ~(std::uintptr_t{alignment} - 1);
  const std::uintptr_t head = start - page;
  const std::uintptr_t end = start + size;
  if (head > base) munmap(map, head - base);
  if (base + mapped > end) munmap(reinterpret_cast<void*>(end), base + mapped - end);
  reinterpret_cast<MappingHeader*>(head)->length = end - head;
  return reinterpret_cast<void*>(start);  // fresh anonymous pages read as zero
}

void free_system_block(void* block) {
  if (block == nullptr) return;
  if constexpr (kHeapBlocks) {
    std::free(block);
    return;
  }
  void* head = static_cast<unsigned char*>(block) - page_bytes();
  munmap(head, static_cast<const MappingHeader*>(head)->length);
}

}  // namespace kerbo::platform
