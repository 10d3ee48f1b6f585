// Large blocks taken from the system itself and given back to it whole: the tables and the
// tablebase cache. A block of the C library's heap may stay reserved after it is freed (a
// block allocated after it pins the heap's top), so that a table given up for a larger
// request, or a request refused, would cost the address space the next request needs.
#pragma once

#include <cstddef>

namespace kerbo::platform {

// A zeroed block of at least `bytes`, its start a multiple of `alignment` (a power of two;
// 0 or anything up to a page: page-aligned). Null when the system gives no such block.
// Give it back with free_system_block only.
void* allocate_system_block(std::size_t bytes, std::size_t alignment);
// Gives the whole block back to the system; null does nothing.
void free_system_block(void* block);

}  // namespace kerbo::platform
