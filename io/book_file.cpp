#include "io/book_file.h"

#include <cstring>
#include <limits>

#include "platform/regular_file.h"

namespace kerbo {

int book_compare_keys(const void* a, const void* b, uint32_t size) {
  return std::memcmp(a, b, size);  // unsigned bytes, first byte most significant
}

BookFile::BookFile(const char* name, uint32_t record_size, uint32_t key_size, BookOrder order)
    : record_size_(record_size), key_size_(key_size), order_(order) {
  // Only a regular file is a book: a folder of that name would read as the longest file
  // there is, a pipe nobody writes to would hold the program before its first answer.
  file = platform::open_regular_file(name, "rb");
  if (file == nullptr) return;
  // Unbuffered: each look-up reads just its few records, and always the file as
  // it stands now.
  std::setvbuf(file, nullptr, _IONBF, 0);
  if (std::fseek(file, 0, SEEK_END) != 0) return;
  const long length = std::ftell(file);
  if (length <= 0) return;
  // Bytes of an incomplete last record are never read.
  const long count = length / static_cast<long>(record_size_);
  record_count = count > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                             : static_cast<int32_t>(count);
}

BookFile::~BookFile() {
  if (file != nullptr) std::fclose(file);
}

int BookFile::read_record(int32_t index, unsigned char* out) {
  ++reads_;
  const long offset = static_cast<long>(index) * static_cast<long>(record_size_);
  if (std::fseek(file, offset, SEEK_SET) != 0) return 0;
  return std::fread(out, 1, record_size_, file) == record_size_ ? 1 : 0;
}

int BookFile::book_file_find(void* record) {
  reads_ = 0;
  if (file == nullptr) return 0;
  unsigned char buffer[64];
  if (record_size_ > sizeof buffer || key_size_ > record_size_) return 0;
  int32_t low = 0;
  int32_t high = record_count;
  int32_t mid = record_count / 2;
  for (;;) {
    // A short read also covers an empty file or one cut short since it was opened.
    if (!read_record(mid, buffer)) return 0;
    int order = book_compare_keys(buffer, record, key_size_);
    // From here on, negative means the record comes before the key in the file's order.
    if (order_ == BookOrder::descending) order = order < 0 ? 1 : order > 0 ? -1 : 0;
    if (order == 0) {
      std::memcpy(record, buffer, record_size_);
      return 1;
    }
    if (order < 0) {
      if (low == mid) return 0;
      low = mid;
    } else {
      if (high == mid) return 0;
      high = mid;
    }
    mid = static_cast<int32_t>((static_cast<int64_t>(low) + high) / 2);
  }
}

}  // namespace kerbo
