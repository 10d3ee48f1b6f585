// Fuzz entry for the three .bib books of the console builds (their front end holds the
// reader, so only those programs link it). The helpers are those of the other file entries.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "console/three_file_book.h"
#include "fuzz/file_entries.h"

namespace kerbo::fuzz {

// .bib books of arbitrary bytes: the side books and the main book opened together, as many
// records as whole 40-byte records fit, look-ups short, a hit the record asked for. The
// White book holds the input and is cut short while open (to the length bytes 0 and 1
// give), the Black book is a folder, the main book the input's cut prefix; then the
// records sorted as a book is, where every stored key is found.
inline void bib_book_input(const uint8_t* data, size_t size) {
  const std::filesystem::path& folder = scratch_folder();
  const std::string white = (folder / "KerboW.bib").string();
  const std::string main = (folder / "Kerbo.bib").string();
  const size_t cut = cut_length(data, size);
  write_bytes(white, data, size);
  write_bytes(main, data, cut);
  const BookBytes bytes{data, size, kWbBookRecordSize};
  const auto keys = asked_keys(bytes);
  {
    WbBookSet books(white.c_str(), folder.string().c_str(), main.c_str());
    for (int i = 0; i < WB_BOOK_COUNT; ++i) expect_file(books.books[i] != nullptr, "every book is allocated");
    expect_file(books.books[WB_BOOK_WHITE]->record_count == static_cast<int32_t>(bytes.records()),
                "one record per 40 bytes");
    expect_file(books.books[WB_BOOK_BLACK]->file == nullptr && books.books[WB_BOOK_BLACK]->record_count == 0,
                "a folder is no book");
    expect_file(books.books[WB_BOOK_MAIN]->record_count == static_cast<int32_t>(cut / kWbBookRecordSize),
                "the records follow the file's length");
    auto find_in = [&](int index) {
      return [&books, index](unsigned char* record) {
        WbBookRecord r;
        std::memcpy(&r, record, sizeof r);
        const int hit = books.wb_book_find(r, index);
        std::memcpy(record, &r, sizeof r);
        return hit;
      };
    };
    for (const auto& key : keys) {
      look_up_checked(key, bytes, bytes.records(), *books.books[WB_BOOK_WHITE], find_in(WB_BOOK_WHITE));
      expect_file(!look_up_checked(key, bytes, 0, *books.books[WB_BOOK_BLACK], find_in(WB_BOOK_BLACK)),
                  "a folder holds no record");
      look_up_checked(key, bytes, cut / kWbBookRecordSize, *books.books[WB_BOOK_MAIN], find_in(WB_BOOK_MAIN));
      WbBookRecord r{};
      std::memcpy(&r, key.data(), kBookPositionKeySize);
      expect_file(books.wb_book_find(r, WB_BOOK_COUNT) == 0 && books.wb_book_find(r, -1) == 0,
                  "no book beyond the three");
    }
    // Cut short while open: the records that remain whole may still be found, no others.
    std::filesystem::resize_file(white, cut);
    for (const auto& key : keys)
      look_up_checked(key, bytes, cut / kWbBookRecordSize, *books.books[WB_BOOK_WHITE],
                      find_in(WB_BOOK_WHITE));
  }
  const std::vector<uint8_t> sorted = sorted_descending(bytes);
  write_bytes(main, sorted.data(), sorted.size());
  const BookBytes sorted_bytes{sorted.data(), sorted.size(), kWbBookRecordSize};
  WbBookSet books((folder / "none").string().c_str(), (folder / "none").string().c_str(), main.c_str());
  auto find = [&](unsigned char* record) {
    WbBookRecord r;
    std::memcpy(&r, record, sizeof r);
    const int hit = books.wb_book_find(r, WB_BOOK_MAIN);
    std::memcpy(record, &r, sizeof r);
    return hit;
  };
  for (size_t i = 0; i < sorted_bytes.records() && i < 64; ++i) {
    const std::vector<uint8_t> key(sorted_bytes.record(i), sorted_bytes.record(i) + kBookPositionKeySize);
    expect_file(look_up_checked(key, sorted_bytes, sorted_bytes.records(), *books.books[WB_BOOK_MAIN], find),
                "a sorted book finds every key it holds");
  }
}

}  // namespace kerbo::fuzz
