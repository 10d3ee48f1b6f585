/*
 * Serves single bytes of the table files from fixed-size pages held in the caller's block.
 * Attaching chooses a page size and an entry count for the block and empties the entries. A lookup
 * then goes to the one entry that its file and page hash to, and refills it from the file on a
 * mismatch.
 */
#include "tbkit/block_cache.h"

#include <cstring>

#include "tbkit/table_files.h"

namespace kerbo::tbkit {

namespace {

// Each entry of the block: a 16-byte header (file + 1, 0 when empty; valid bytes; page
// number) and one page of the file. Entries are chosen by file and page (direct mapped).
struct EntryHeader {
  uint32_t file;
  uint32_t valid;
  uint64_t page;
};
constexpr std::size_t kHeaderBytes = 16;
static_assert(sizeof(EntryHeader) == kHeaderBytes);
constexpr std::size_t kMinBlockBytes = 32;
constexpr std::size_t kLargestPage = kCacheEntryBytes - kHeaderBytes;

unsigned char* cache_base = nullptr;
std::size_t page_bytes = 0;
std::size_t entry_count = 0;

unsigned char* entry_at(std::size_t n) { return cache_base + n * (kHeaderBytes + page_bytes); }

EntryHeader header_of(const unsigned char* entry) {
  EntryHeader h;
  std::memcpy(&h, entry, kHeaderBytes);  // the block carries no alignment promise
  return h;
}

void set_header(unsigned char* entry, const EntryHeader& h) { std::memcpy(entry, &h, kHeaderBytes); }

}  // namespace

void cache_clear() {
  for (std::size_t n = 0; n < entry_count; ++n) set_header(entry_at(n), EntryHeader{0, 0, 0});
}

bool cache_attach(void* block, std::size_t bytes) {
  cache_base = nullptr;
  page_bytes = 0;
  entry_count = 0;
  if (block == nullptr || bytes < kMinBlockBytes) return false;
  // Halves the page until one entry fits: 1000 bytes give a page of 512 and one entry of 528. The
  // 32-byte minimum ends this at 16 at the latest, so page_bytes and entry_count are never zero
  // once a block is attached.
  std::size_t page = kLargestPage;
  while (kHeaderBytes + page > bytes) page /= 2;
  cache_base = static_cast<unsigned char*>(block);
  page_bytes = page;
  entry_count = bytes / (kHeaderBytes + page);
  cache_clear();
  return true;
}

int32_t cached_byte(int32_t class_number, int32_t side, uint64_t offset) {
  if (cache_base == nullptr) return -1;
  const uint32_t file = static_cast<uint32_t>(table_file_slot(class_number, side)) + 1;
  const uint64_t page = offset / page_bytes;
  const std::size_t within = static_cast<std::size_t>(offset % page_bytes);
  const std::size_t n =
      static_cast<std::size_t>((page * 0x9E3779B97F4A7C15ull + file * 0x2545F491u) % entry_count);
  unsigned char* entry = entry_at(n);
  EntryHeader h = header_of(entry);
  if (h.file != file || h.page != page) {
    std::size_t got =
        read_table_file(class_number, side, page * page_bytes, entry + kHeaderBytes, page_bytes);
    if (got == 0) {
      // The failed read may have touched the page, so the old header must not go on vouching for
      // it.
      set_header(entry, EntryHeader{0, 0, 0});
      return -1;
    }
    h = EntryHeader{file, static_cast<uint32_t>(got), page};
    set_header(entry, h);
  }
  // The last page of a file can be short: with 100 valid bytes, byte 100 of the page answers -1.
  if (within >= h.valid) return -1;
  return entry[kHeaderBytes + within];
}

}  // namespace kerbo::tbkit
