// The opening book Kerbo.boo of the xboard builds: positions keyed by BookPositionKey,
// each with a weight, sorted by key from the greatest down. A book move is a root move
// into a booked position, picked at random by weight.
#pragma once

#include <cstdint>
#include <memory>

#include "core/types.h"
#include "io/book_file.h"
#include "io/book_candidates.h"
#include "io/book_key.h"

namespace kerbo {

inline constexpr uint32_t kXbBookRecordSize = 32;

// A record of Kerbo.boo, as stored (little-endian).
struct XbBookRecord {
  BookPositionKey key;
  int32_t weight;  // 0 or more: a move into the position may be chosen
};
static_assert(sizeof(XbBookRecord) == kXbBookRecordSize);

struct XbBookCandidate {
  MoveListEntry entry;  // the root move
  int32_t weight;
};

// How the book step plays a root move at ply 0 of the core's position and takes it back
// (the core's make_move and unmake_move); the position the keys read is the one they play on.
struct RootMovePlayer {
  void (*make)(int side, int ply, MoveListEntry* entry);
  void (*unmake)(int ply);
};

// Binary search of a book of position keys for the key at the start of `record`; on a hit
// the stored record is copied over it and 1 is given, else 0 (also without a file).
int xb_book_file_find(BookFile* file, void* record);

class XbBook : public BookCandidateList<XbBookCandidate> {
 public:
  std::unique_ptr<BookFile> book_file;  // null when it could not be allocated

  // xb_book_construct: opens the book and seeds the random source from the clock.
  explicit XbBook(const char* file_name = "Kerbo.boo");

  int book_find(XbBookRecord& record) { return xb_book_file_find(book_file.get(), &record); }
  void xb_book_add_candidate(const MoveListEntry& entry, const XbBookRecord& record) {
    add({entry, record.weight});
  }

  // The book step of the root search for `side` to move over the root list [begin, end),
  // on the core's position (moves made and taken back at ply 0 by `moves`): the chosen
  // root move (a copy, valid until the next step), or null when the book has none.
  const MoveListEntry* xb_book_step(MoveListEntry* begin, MoveListEntry* end, int side,
                                    const BookKeyPosition& position, RootMovePlayer moves);
};

// The program's one book, opened on "Kerbo.boo" at its first use (the entry asks for it
// first of all its objects).
XbBook& xb_book();

}  // namespace kerbo
