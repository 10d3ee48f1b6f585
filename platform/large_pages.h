// Memory for the large tables (transposition tables): on 2 MB pages where the system
// gives them, since a table far larger than the caches otherwise costs a page walk on
// almost every probe.
#pragma once

#include <cstddef>

namespace kerbo::platform {

// A zeroed block of at least `bytes` from the system (platform/system_block.h), aligned to
// 2 MB and advised onto large pages; when the system refuses the advice the block stays on
// normal pages. Null when there is no memory. Give it back with free_large_block only: it
// goes back to the system whole.
void* allocate_large_block(std::size_t bytes);
void free_large_block(void* block);

// The size of a large page: a static table aligned to it and as large can be advised.
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;
// Advises the whole large pages inside a static table onto large pages, before its first
// use; a refusal leaves normal pages.
void advise_large_pages(void* start, std::size_t bytes);

}  // namespace kerbo::platform
