// Pages of the table files kept in the cache block that the caller hands the kit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kerbo::tbkit {

// Bytes of one cache entry: its header and the largest page.
inline constexpr std::size_t kCacheEntryBytes = 16 + 4096;

// Uses block as the cache from now on (its contents are not read); a null block or one
// under 32 bytes is refused and leaves no cache. Answers whether it was taken.
bool cache_attach(void* block, std::size_t bytes);

// Forgets every cached page, as when the files are registered anew.
void cache_clear();

// The byte at offset of the file of (class_number, side), read through the cache; -1 when
// there is no cache or the byte cannot be read.
int32_t cached_byte(int32_t class_number, int32_t side, uint64_t offset);

}  // namespace kerbo::tbkit
