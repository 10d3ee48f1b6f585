// One opening-book file: fixed-size records sorted by their leading key bytes.
// The file is never loaded whole; every look-up is a binary search by seek
// and fixed-size read, so a huge, truncated or corrupt file costs nothing.
#pragma once

#include <cstdint>
#include <cstdio>

namespace kerbo {

// A record of Kerbo.book, as stored (little-endian, 16 bytes).
struct BookRecord {
  uint32_t key_low;  // bit 0: side to move
  uint32_t key_high;
  int32_t weight;
  uint8_t unused[4];
};
static_assert(sizeof(BookRecord) == 16);

inline constexpr uint32_t kBookRecordSize = 16;
inline constexpr uint32_t kBookKeySize = 8;

// Which way a book's records are sorted by their key bytes.
enum class BookOrder { ascending, descending };

// Byte-string order of two keys of `size` bytes: negative, 0 or positive.
int book_compare_keys(const void* a, const void* b, uint32_t size = kBookKeySize);

class BookFile {
 public:
  int32_t record_count = 0;
  std::FILE* file = nullptr;

  // book_file_open; `record_size` is the record length of this kind of book, `order`
  // the way its records are sorted. A name that is no regular file (a folder, a pipe, a
  // device) opens no book, and never waits: no stream, no records.
  BookFile(const char* name, uint32_t record_size = kBookRecordSize, uint32_t key_size = kBookKeySize,
           BookOrder order = BookOrder::ascending);
  ~BookFile();  // book_file_close
  BookFile(const BookFile&) = delete;
  BookFile& operator=(const BookFile&) = delete;

  // Binary search for the key at the start of `record` (record_size bytes).
  // On a hit the stored record is copied over it and 1 is given; 0 on a miss
  // or on any seek or read failure.
  int book_file_find(void* record);
  int book_file_find(BookRecord& record) { return book_file_find(static_cast<void*>(&record)); }

  // Records read by the last look-up (for checking that look-ups stay short).
  uint32_t last_reads() const { return reads_; }

 private:
  int read_record(int32_t index, unsigned char* out);

  uint32_t record_size_;
  uint32_t key_size_;
  BookOrder order_;
  uint32_t reads_ = 0;
};

}  // namespace kerbo
