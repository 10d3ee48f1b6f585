#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "io/book_file.h"
#include "io/book_random.h"
#include "support/scratch_directory.h"

namespace {

using kerbo::BookFile;
using kerbo::BookRecord;

BookRecord record(uint32_t low, uint32_t high, int32_t weight = 1) {
  BookRecord r{};
  r.key_low = low;
  r.key_high = high;
  r.weight = weight;
  return r;
}

bool key_less(const BookRecord& a, const BookRecord& b) {
  return std::memcmp(&a, &b, kerbo::kBookKeySize) < 0;
}

// The test's book file, in its own folder: ctest runs tests side by side.
std::string temp_path() { return kerbo::test_folder() + "/book"; }

std::string write_file(const std::vector<BookRecord>& records, size_t extra_bytes = 0) {
  const std::string path = temp_path();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(records.data()),
            static_cast<std::streamsize>(records.size() * sizeof(BookRecord)));
  for (size_t i = 0; i < extra_bytes; ++i) out.put('\x7f');
  return path;
}

std::vector<BookRecord> sorted_records(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::vector<BookRecord> records;
  for (size_t i = 0; i < n; ++i) records.push_back(record(gen(), gen(), static_cast<int32_t>(i) + 1));
  std::sort(records.begin(), records.end(), key_less);
  return records;
}

int find(BookFile& file, BookRecord query) { return file.book_file_find(query); }

TEST(BookFile, FilesShorterThanOneRecordHaveNone) {
  for (size_t bytes : {0u, 1u, 15u}) {
    BookFile file(write_file({}, bytes).c_str());
    EXPECT_EQ(file.record_count, 0) << bytes;
    EXPECT_EQ(find(file, record(0x7f7f7f7f, 0x7f7f7f7f)), 0) << bytes;
    EXPECT_EQ(find(file, record(0, 0)), 0) << bytes;
  }
}

TEST(BookFile, MissingFileOrFolderMissesEverything) {
  // A folder opens as a stream too, its length the largest there is: no book either, for
  // every record size the books have.
  const std::string folder = temp_path();
  std::filesystem::create_directories(folder);
  for (const std::string& name : {std::string("no/such/dir/Kerbo.book"), folder}) {
    for (const uint32_t size : {16u, 32u, 40u}) {
      BookFile file(name.c_str(), size);
      EXPECT_EQ(file.file, nullptr) << name << " " << size;
      EXPECT_EQ(file.record_count, 0) << name << " " << size;
      EXPECT_EQ(find(file, record(1, 2)), 0) << name;
    }
  }
  std::filesystem::remove(folder);
}

TEST(BookFile, OneRecordFindsItsKeyOnly) {
  const BookRecord only = record(0x100, 0x200, 77);
  BookFile file(write_file({only}).c_str());
  ASSERT_EQ(file.record_count, 1);
  BookRecord query = record(0x100, 0x200, 0);
  ASSERT_EQ(file.book_file_find(query), 1);
  EXPECT_EQ(query.weight, 77);  // the whole stored record is copied over the query
  EXPECT_EQ(find(file, record(0x0ff, 0x200)), 0);
  EXPECT_EQ(find(file, record(0x101, 0x200)), 0);
  EXPECT_EQ(find(file, record(0x100, 0x201)), 0);
}

TEST(BookFile, EveryStoredKeyIsFoundAndGapsMissWithinLogReads) {
  for (size_t n : {2u, 3u, 17u, 1000u}) {
    const std::vector<BookRecord> records = sorted_records(n, static_cast<uint32_t>(n));
    BookFile file(write_file(records).c_str());
    ASSERT_EQ(file.record_count, static_cast<int32_t>(n));
    uint32_t max_reads = 2;
    while ((1u << (max_reads - 2)) < n) ++max_reads;  // log2(n) + 2
    for (const BookRecord& stored : records) {
      BookRecord query = record(stored.key_low, stored.key_high, 0);
      ASSERT_EQ(file.book_file_find(query), 1) << n;
      EXPECT_EQ(query.weight, stored.weight);
      EXPECT_LE(file.last_reads(), max_reads);
      // Just above each key (first byte + 1 with carry into the next) lies a gap
      // unless it hits the next stored key.
      BookRecord above = stored;
      for (int b = 0; b < 8 && ++reinterpret_cast<uint8_t*>(&above)[b] == 0; ++b) {
      }
      const bool stored_too = std::binary_search(records.begin(), records.end(), above, key_less);
      if (!stored_too) {
        EXPECT_EQ(find(file, above), 0);
        EXPECT_LE(file.last_reads(), max_reads);
      }
    }
  }
}

TEST(BookFile, OrderIsByteStringNotKeyValue) {
  // Sorted as bytes, 0x0100 (bytes 00 01) comes before 0x0001 (bytes 01 00).
  const std::vector<BookRecord> records = {record(0x0100, 0), record(0x0001, 0), record(0x0002, 0)};
  BookFile file(write_file(records).c_str());
  for (const BookRecord& r : records) EXPECT_EQ(find(file, r), 1);
  // The side to move is bit 0: keys that differ only there are different positions.
  EXPECT_EQ(find(file, record(0x0101, 0)), 0);
  EXPECT_EQ(find(file, record(0x0003, 0)), 0);
}

TEST(BookFile, IncompleteLastRecordIsNeverRead) {
  std::vector<BookRecord> records = sorted_records(9, 5);
  BookFile file(write_file(records, 12).c_str());
  EXPECT_EQ(file.record_count, 9);
  for (const BookRecord& r : records) EXPECT_EQ(find(file, r), 1);
  EXPECT_EQ(find(file, record(0x7f7f7f7f, 0x7f7f7f7f)), 0);  // the tail's bytes
}

TEST(BookFile, CorruptOrShrunkFilesAreHarmless) {
  // Unsorted garbage: look-ups end, within the same bound, hit or miss.
  std::mt19937 gen(99);
  std::vector<BookRecord> garbage;
  for (int i = 0; i < 300; ++i) garbage.push_back(record(gen(), gen(), static_cast<int32_t>(gen())));
  BookFile file(write_file(garbage, 3).c_str());
  for (const BookRecord& r : garbage) {
    find(file, r);
    EXPECT_LE(file.last_reads(), 11u);
  }
  // A file cut short after it was opened: reads past its end are misses.
  const std::vector<BookRecord> records = sorted_records(64, 7);
  const std::string path = write_file(records);
  BookFile shrunk(path.c_str());
  std::filesystem::resize_file(path, 5 * sizeof(BookRecord) + 3);
  EXPECT_EQ(find(shrunk, records.back()), 0);
  for (const BookRecord& r : records) find(shrunk, r);
}

TEST(BookRandom, FifteenBitsAndRepeatableFromItsSeed) {
  kerbo::BookRandom a;
  kerbo::BookRandom b;
  a.seed_from_time(1234567);
  b.seed_from_time(1234567);
  uint32_t highest = 0;
  for (int i = 0; i < 10000; ++i) {
    const uint32_t v = a.next();
    ASSERT_EQ(v, b.next());
    ASSERT_LE(v, kerbo::BookRandom::kMax);
    highest = std::max(highest, v);
  }
  EXPECT_GT(highest, 32000u);  // the whole range is used
  kerbo::BookRandom c;
  c.seed_from_time(1234568);
  EXPECT_NE(a.next(), c.next());
}

}  // namespace
