// Fuzz entries for the files the programs read from disk (the position-keyed book, the
// Edwards and the Nalimov tables): the input's bytes become files in a scratch folder of
// this process, which the reader under test then opens and looks up. The fuzzers call
// these, and so does the normal test suite when it replays the seeds and the inputs that
// once broke something. Only io/ and tbkit/ code is called, which no build changes.
#pragma once

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "io/book_file.h"
#include "io/book_key.h"
#include "tbkit/edwards_tablebase.h"
#include "io/position_book.h"
#include "support/scratch_directory.h"
#include "tbkit/block_cache.h"
#include "tbkit/class_table.h"
#include "tbkit/tablebase_kit.h"

namespace kerbo::fuzz {

// A broken promise of the code under test: stop here so the fuzzer keeps the input.
inline void expect_file(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

// The scratch folder of this process (several fuzzing jobs may run side by side), removed
// when the process ends. The book entries write the same names for every input, so what
// one input leaves is overwritten.
inline const std::filesystem::path& scratch_folder() {
  static const TempFolder folder("kerbo-fuzz-files");
  static const std::filesystem::path path = folder.str();
  return path;
}

// The bytes as the file's whole contents. An existing file is overwritten in place and then
// cut to length, not truncated first: ext4 flushes a file truncated to nothing when it is
// closed, which would slow a fuzzing run down many times over.
inline void write_bytes(const std::filesystem::path& name, const uint8_t* data, size_t size) {
  std::FILE* out = std::fopen(name.c_str(), "r+b");
  if (out == nullptr) out = std::fopen(name.c_str(), "wb");
  expect_file(out != nullptr, "a scratch file is made");
  const bool written = size == 0 || std::fwrite(data, 1, size, out) == size;
  expect_file(std::fclose(out) == 0 && written, "a scratch file is written");
  if (std::filesystem::file_size(name) != size) std::filesystem::resize_file(name, size);
}

// What an input puts in the scratch folder: by name, a file's bytes, or none for a folder.
using FolderPlan = std::map<std::string, std::optional<std::string>>;

// The scratch folder holding just the plan's entries, so that a saved input replays alike
// whatever came before it. What is there already is reused: removing a file or a folder
// costs far more than rewriting one.
inline const std::filesystem::path& lay_out(const FolderPlan& plan) {
  namespace fs = std::filesystem;
  const fs::path& folder = scratch_folder();
  std::error_code ignored;
  std::vector<fs::path> stale;
  for (const auto& item : fs::directory_iterator(folder, ignored)) {
    const auto wanted = plan.find(item.path().filename().string());
    if (wanted == plan.end() || wanted->second.has_value() != item.is_regular_file(ignored))
      stale.push_back(item.path());
  }
  for (const fs::path& item : stale) fs::remove_all(item, ignored);
  for (const auto& [leaf, bytes] : plan) {
    if (bytes) {
      write_bytes(folder / leaf, reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    } else {
      fs::create_directory(folder / leaf);
    }
  }
  return folder;
}

// The input's byte at, 0 past its end: a short input reads as one padded with zeros.
inline uint8_t byte_at(const uint8_t* data, size_t size, size_t at) { return at < size ? data[at] : 0; }

// The bytes of two files after the input's leading bytes: two bytes at split_at say how many
// of the rest the first file takes; the second takes what is left.
struct TwoFiles {
  std::string first, second;
};
inline TwoFiles two_files_after(const uint8_t* data, size_t size, size_t split_at) {
  const size_t at = split_at + 2;
  const size_t rest = at < size ? size - at : 0;
  const size_t first_size =
      rest == 0
          ? 0
          : (byte_at(data, size, split_at) | size_t{byte_at(data, size, split_at + 1)} << 8) % (rest + 1);
  const char* contents = reinterpret_cast<const char*>(data) + std::min(at, size);
  return {std::string(contents, first_size), std::string(contents + first_size, rest - first_size)};
}

// Look-ups in a sorted book of n records read at most this many: a binary search.
inline uint32_t most_reads(int32_t n) {
  return 1 + static_cast<uint32_t>(std::bit_width(static_cast<uint32_t>(n)));
}

// ---- position-keyed books (32-byte records of Kerbo.boo; 40-byte ones of the .bib books) ----

// The records of a book file: its bytes cut into whole records.
struct BookBytes {
  const uint8_t* data;
  size_t size;
  uint32_t record_size;
  size_t records() const { return size / record_size; }
  const uint8_t* record(size_t i) const { return data + i * record_size; }
  // Whether `stored` is one of the first `count` records byte for byte.
  bool holds(const uint8_t* stored, size_t count) const {
    for (size_t i = 0; i < count && i < records(); ++i)
      if (std::memcmp(record(i), stored, record_size) == 0) return true;
    return false;
  }
};

// The keys a book is asked for: every stored record's (up to 64), the input's first bytes,
// and the least and greatest keys.
inline std::vector<std::vector<uint8_t>> asked_keys(const BookBytes& book) {
  std::vector<std::vector<uint8_t>> keys;
  for (size_t i = 0; i < book.records() && i < 64; ++i)
    keys.emplace_back(book.record(i), book.record(i) + kBookPositionKeySize);
  std::vector<uint8_t> first(kBookPositionKeySize, 0);
  if (book.size != 0) std::memcpy(first.data(), book.data, std::min<size_t>(book.size, kBookPositionKeySize));
  keys.push_back(first);
  keys.emplace_back(kBookPositionKeySize, 0x00);
  keys.emplace_back(kBookPositionKeySize, 0xFF);
  return keys;
}

// One look-up of `key` through `find` (a record's key in, 1 and the stored record out on
// a hit): short, and a hit is a record of the key asked for that the first `count` records
// of `bytes` hold. Gives whether it hit.
template <class Find>
bool look_up_checked(const std::vector<uint8_t>& key, const BookBytes& bytes, size_t count,
                     const BookFile& file, Find find) {
  unsigned char record[64] = {};
  std::memcpy(record, key.data(), key.size());
  const int hit = find(record);
  expect_file(hit == 0 || hit == 1, "a look-up answers 0 or 1");
  expect_file(file.last_reads() <= most_reads(file.record_count), "a look-up reads a few records only");
  if (hit) {
    expect_file(std::memcmp(record, key.data(), key.size()) == 0, "a hit is the record asked for");
    expect_file(bytes.holds(record, count), "a hit is a record of the file");
  }
  return hit == 1;
}

// The records sorted as a book of this kind is, from the greatest key down.
inline std::vector<uint8_t> sorted_descending(const BookBytes& book) {
  std::vector<size_t> order(book.records());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return std::memcmp(book.record(a), book.record(b), kBookPositionKeySize) > 0;
  });
  std::vector<uint8_t> sorted;
  for (size_t i : order) sorted.insert(sorted.end(), book.record(i), book.record(i) + book.record_size);
  return sorted;
}

// The length a book file is cut to after it was opened (bytes 0 and 1 of the input).
inline size_t cut_length(const uint8_t* data, size_t size) {
  return (byte_at(data, size, 0) | size_t{byte_at(data, size, 1)} << 8) % (size + 1);
}

// Kerbo.boo of arbitrary bytes (the xboard builds' book): as many records as whole 32-byte
// records fit, look-ups short, a hit the record asked for; then the same file cut short
// while open, a folder in the book's place, and the records sorted as a book is, where
// every stored key is found.
inline void position_book_input(const uint8_t* data, size_t size) {
  const std::filesystem::path& folder = scratch_folder();
  const std::filesystem::path path = folder / "Kerbo.boo";
  write_bytes(path, data, size);
  const BookBytes bytes{data, size, kXbBookRecordSize};
  const auto keys = asked_keys(bytes);
  {
    XbBook book(path.string().c_str());
    expect_file(book.book_file != nullptr && book.book_file->file != nullptr, "the book opens");
    expect_file(book.book_file->record_count == static_cast<int32_t>(bytes.records()),
                "one record per 32 bytes");
    auto find = [&](unsigned char* record) {
      XbBookRecord r;
      std::memcpy(&r, record, sizeof r);
      const int hit = book.book_find(r);
      std::memcpy(record, &r, sizeof r);
      return hit;
    };
    for (const auto& key : keys) look_up_checked(key, bytes, bytes.records(), *book.book_file, find);
    // Cut short while open: the records that remain whole may still be found, no others.
    const size_t cut = cut_length(data, size);
    std::filesystem::resize_file(path, cut);
    for (const auto& key : keys) look_up_checked(key, bytes, cut / kXbBookRecordSize, *book.book_file, find);
  }
  {
    XbBook folder_book(folder.string().c_str());
    expect_file(folder_book.book_file == nullptr || folder_book.book_file->file == nullptr,
                "a folder is no book");
    XbBookRecord r{};
    std::memcpy(&r, keys.front().data(), kBookPositionKeySize);
    expect_file(folder_book.book_find(r) == 0, "a folder holds no record");
  }
  const std::vector<uint8_t> sorted = sorted_descending(bytes);
  write_bytes(path, sorted.data(), sorted.size());
  const BookBytes sorted_bytes{sorted.data(), sorted.size(), kXbBookRecordSize};
  XbBook book(path.string().c_str());
  auto find = [&](unsigned char* record) { return xb_book_file_find(book.book_file.get(), record); };
  for (size_t i = 0; i < sorted_bytes.records() && i < 64; ++i) {
    const std::vector<uint8_t> key(sorted_bytes.record(i), sorted_bytes.record(i) + kBookPositionKeySize);
    expect_file(look_up_checked(key, sorted_bytes, sorted_bytes.records(), *book.book_file, find),
                "a sorted book finds every key it holds");
  }
}

// ---- Edwards tables ----

// The classes the xboard builds ask the Edwards tables about (two men besides the kings,
// three when each side has a rook), named as the probe names their files: the stronger
// side first, each side from its king down.
inline constexpr const char* kEdwardsClasses[] = {
    "kpk",  "knk",  "kbk",  "krk",  "kqk",  "kppk", "knpk", "kbnk", "kbbk", "krpk",  "kqpk",
    "kqrk", "kpkp", "kbkp", "knkn", "krkp", "krkb", "krkr", "kqkr", "kqkq", "krpkr", "krbkr",
};

inline PieceType edwards_type(char letter) {
  switch (letter) {
    case 'p': return PAWN;
    case 'n': return KNIGHT;
    case 'b': return BISHOP;
    case 'r': return ROOK;
    case 'q': return QUEEN;
  }
  return KING;
}

inline std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

inline std::string raised(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Edwards table files of arbitrary bytes under the names the probe opens, and positions of
// their class probed. The input:
//   byte 0   the class (kEdwardsClasses, modulo their count)
//   byte 1   what is written: bit 0 the White-to-move file, bit 1 the Black-to-move one,
//            bit 2 a folder in place of the first, bit 3 the second in upper case, bit 4
//            "kpk.tbw" (the file that tells the tables are there), bit 5 the directory given
//            with a closing separator, bit 6 with '\' between its parts, bit 7 the first
//            file in upper case
//   byte 2   the number of positions probed, modulo 8, plus 1
//   then per position one byte (bit 0 side to move, bit 1 the class's colours swapped,
//            bit 2 men on the first rank only) and one byte per man (its square)
//   then two bytes: how many of the remaining bytes the first file takes; the rest the second.
// A probe reads the file of its class for the side to move after the colours are set
// right; it answers that file's byte at the position's offset, or "no value" when there is
// no such file, the name is a folder or the file is too short.
inline void edwards_files_input(const uint8_t* data, size_t size) {
  const std::string name = kEdwardsClasses[byte_at(data, size, 0) % std::size(kEdwardsClasses)];
  const size_t second_king = name.find('k', 1);
  const std::string men[2] = {name.substr(0, second_king), name.substr(second_king)};
  const bool symmetric = men[0] == men[1];
  const uint8_t flags = byte_at(data, size, 1);
  const int probes = byte_at(data, size, 2) % 8 + 1;
  const size_t per_probe = 1 + name.size();
  const TwoFiles bytes = two_files_after(data, size, 3 + probes * per_probe);

  // Each name written, with its bytes; none for a folder.
  FolderPlan written;
  auto place = [&](std::string leaf, bool upper, bool as_folder, std::string bytes) {
    if (upper) leaf = raised(leaf);
    if (written.count(lowered(leaf)) != 0 || written.count(raised(leaf)) != 0) return;
    written[leaf] = as_folder ? std::nullopt : std::optional<std::string>(bytes);
  };
  if (flags & 1) place(name + ".tbw", flags & 128, flags & 4, bytes.first);
  if (flags & 2) place(name + ".tbb", flags & 8, false, bytes.second);
  if (flags & 16) place("kpk.tbw", false, false, bytes.first);

  const std::filesystem::path& folder = lay_out(written);
  std::string directory = folder.string();
  if (flags & 32) directory += '/';
  if (flags & 64) std::replace(directory.begin(), directory.end(), '/', '\\');
  constexpr int32_t kNoAnswer = -1000;  // no stored byte can read as this
  tbkit::EdwardsTablebase tables(kNoAnswer);
  tables.xb_edwards_init(directory.c_str());
  // Only a file tells it: a folder of that name is no table.
  auto is_file = [&](const char* leaf) {
    const auto found = written.find(leaf);
    return found != written.end() && found->second.has_value();
  };
  const bool kpk_written = is_file("kpk.tbw") || is_file("KPK.TBW");
  expect_file(tables.available == (kpk_written ? 1 : 0), "the tables are there when kpk.tbw is");

  for (int p = 0; p < probes; ++p) {
    const size_t base = 3 + p * per_probe;
    const uint8_t how = byte_at(data, size, base);
    const int side = how & 1;
    const int swapped = (how >> 1) & 1;
    tables.xb_edwards_clear_pieces();
    size_t square_at = base + 1;
    for (int s = 0; s < 2; ++s) {
      for (char letter : men[s]) {
        const uint8_t b = byte_at(data, size, square_at++);
        const Square square = (how & 4) ? b % 8 : b % 64;
        expect_file(tables.xb_edwards_add_piece(edwards_type(letter), s ^ swapped, square) == 1,
                    "a man is added");
      }
    }
    const int32_t value = tables.xb_edwards_probe(side);
    expect_file(value == kNoAnswer || (value >= -128 && value <= 127),
                "a probe answers a signed byte or nothing");
    // The file the probe read: its class's, for the side to move with the colours set right.
    const std::string leaf = std::filesystem::path(tables.file_name).filename().string();
    const int file_side = symmetric ? side : side ^ swapped;
    expect_file(lowered(leaf) == name + (file_side == 0 ? ".tbw" : ".tbb"),
                "the probe reads its class's file");
    int32_t stored = kNoAnswer;
    const auto found = written.find(leaf);
    if (found != written.end() && found->second && tables.offset < found->second->size())
      stored = static_cast<int8_t>((*found->second)[tables.offset]);
    expect_file(value == stored, "a probe answers the stored byte, or nothing when there is none");
  }
}

// ---- Nalimov tables (the tablebase kit) ----

// The cache blocks handed to the kit, by byte 2 of the input: none, refused ones, and
// blocks of one to many pages.
inline constexpr size_t kKitCacheSizes[] = {0, 16, 31, 32, 33, 100, 4112, 3 * 4112, 16 * 4112};

// Whether a value is one the kit can answer (see tbkit/README.md).
inline bool kit_value_in_range(int32_t v) {
  const int32_t a = v < 0 ? -v : v;
  return v == 0 || v == tbkit::kNoValue || v == tbkit::kKppkpFixedValue || (a >= 32640 && a <= 32766);
}

// Nalimov-style table files of arbitrary bytes, registered by the kit and probed. The input:
//   byte 0   the class (1 to 110)
//   byte 1   what is written: bit 0 the first side's file (.nbw), bit 1 the other side's
//            (.nbb), bit 2 a folder in place of the first, bit 3 the second in upper case,
//            bit 4 a missing directory listed first, bit 5 '\' between the directory's parts
//   byte 2   the cache block (kKitCacheSizes, modulo their count)
//   byte 3   the number of data-driven probes, modulo 16
//   then per probe 5 bytes: bit 0 of the first the side to move, bit 1 the index kept near
//            the file (modulo its size + 2); then the index, little-endian
//   then two bytes: how many of the remaining bytes the first file takes; the rest the second.
// The class's largest men count is answered when a file of it registers; a probe answers
// the stored byte on the kit's scale, and "no value" past the end of a file (a file of the
// wrong size), for a file not registered (absent or a folder) and without a cache.
inline void nalimov_files_input(const uint8_t* data, size_t size) {
  tbkit::kit_set_cache(nullptr, 0);
  const int32_t c = 1 + byte_at(data, size, 0) % (tbkit::kClassCount - 1);
  const std::string name = tbkit::class_table[c].name;
  const uint8_t flags = byte_at(data, size, 1);
  const size_t cache_bytes = kKitCacheSizes[byte_at(data, size, 2) % std::size(kKitCacheSizes)];
  const int probes = byte_at(data, size, 3) % 16;
  const TwoFiles bytes = two_files_after(data, size, 4 + 5 * static_cast<size_t>(probes));

  // Per side: the file's bytes when a regular file of that side was written.
  std::optional<std::string> file_of[2];
  FolderPlan plan;
  if (flags & 1) {
    if (!(flags & 4)) file_of[0] = bytes.first;
    plan[name + ".nbw"] = file_of[0];
  }
  if (flags & 2) {
    file_of[1] = bytes.second;
    plan[(flags & 8) ? raised(name + ".nbb") : name + ".nbb"] = file_of[1];
  }
  const std::filesystem::path& folder = lay_out(plan);

  std::string path = folder.string();
  if (flags & 32) std::replace(path.begin(), path.end(), '/', '\\');
  if (flags & 16) path = (folder / "missing").string() + ";" + path;
  const int32_t men = tbkit::kit_init(path.c_str());
  const bool any = file_of[0] || file_of[1];
  expect_file(men == (any ? tbkit::class_men(c) : 0), "the men of the registered class are answered");
  for (int side = 0; side < 2; ++side)
    expect_file((tbkit::class_table[c].registered[side] != 0) == file_of[side].has_value(),
                "a regular file of the class registers, nothing else");
  expect_file(tbkit::kit_buffer_bytes() ==
                  ((file_of[0] ? 1u : 0u) + (file_of[1] ? 1u : 0u)) * tbkit::kCacheEntryBytes,
              "one buffer entry per registered file");

  std::vector<unsigned char> block(cache_bytes);
  const int32_t taken = tbkit::kit_set_cache(cache_bytes != 0 ? block.data() : nullptr, cache_bytes);
  expect_file((taken != 0) == (cache_bytes >= tbkit::kMinCacheBytes),
              "a cache block under 32 bytes is refused");

  auto probe_checked = [&](int side, uint32_t index) {
    const int32_t value = tbkit::kit_probe(c, side, index);
    expect_file(kit_value_in_range(value), "a probe answers a value of the kit's scale");
    int32_t expected = tbkit::kNoValue;
    if (file_of[side]) {
      if (tbkit::kit_is_fixed_kppkp(c, side, index)) {
        expected = tbkit::kKppkpFixedValue;
      } else if (taken != 0 && index < file_of[side]->size()) {
        expected = tbkit::kit_widen(static_cast<int8_t>((*file_of[side])[index]));
      }
    }
    expect_file(value == expected, "a probe answers the stored byte, or no value when there is none");
  };
  for (int side = 0; side < 2; ++side) {
    const uint32_t n = file_of[side] ? static_cast<uint32_t>(file_of[side]->size()) : 0;
    for (uint32_t index : {0u, n - 1, n, n + 1, 0xFFFFFFFFu}) probe_checked(side, index);
  }
  for (int p = 0; p < probes; ++p) {
    const size_t base = 4 + 5 * static_cast<size_t>(p);
    const uint8_t how = byte_at(data, size, base);
    const int side = how & 1;
    uint32_t index = 0;
    for (int i = 0; i < 4; ++i) index |= uint32_t{byte_at(data, size, base + 1 + i)} << (8 * i);
    if (how & 2) index %= (file_of[side] ? static_cast<uint32_t>(file_of[side]->size()) : 0) + 2;
    probe_checked(side, index);
  }
  // Nothing the kit has is any class's but its own, and bad numbers answer nothing.
  const int32_t outside[][2] = {{0, 0}, {-1, 0}, {tbkit::kClassCount, 0}, {c, 2}, {c, -1}};
  for (const auto& [cls, side] : outside)
    expect_file(tbkit::kit_probe(cls, side, 0) == tbkit::kNoValue, "a probe out of range answers no value");

  // The block is the caller's: taken back before it is freed; the files closed.
  tbkit::kit_set_cache(nullptr, 0);
  tbkit::kit_init(nullptr);
}

}  // namespace kerbo::fuzz
