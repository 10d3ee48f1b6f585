// The three opening books of the first builds: a book per side to move at the root
// (KerboW.bib, KerboB.bib) and the main book (Kerbo.bib). Each position carries the
// results of the games played through it; a move's weight is those results seen from
// the side that plays it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/build_config.h"
#include "core/types.h"
#include "io/book_file.h"
#include "io/book_candidates.h"
#include "io/book_key.h"

namespace kerbo {

inline constexpr uint32_t kWbBookRecordSize = 40;
// The first of these builds shows every booked root move with its weight.
inline constexpr bool kBookShowsEachMove = build::before(130);

enum : int { WB_BOOK_WHITE = 0, WB_BOOK_BLACK = 1, WB_BOOK_MAIN = 2, WB_BOOK_COUNT = 3 };

// A record of a .bib book, as stored (little-endian).
struct WbBookRecord {
  BookPositionKey key;
  int32_t white_wins;
  int32_t draws;
  int32_t black_wins;
};
static_assert(sizeof(WbBookRecord) == kWbBookRecordSize);

struct WbBookCandidate {
  MoveListEntry entry;  // the root move
  int32_t weight;
};

// W + W/4 + D/4 - L for `side`'s wins W and losses L (the shifts logical), formed in
// 64 bits and held to the 32-bit range.
int32_t wb_book_weight(const WbBookRecord& record, int side);

class WbBookSet : public BookCandidateList<WbBookCandidate> {
 public:
  std::unique_ptr<BookFile> books[WB_BOOK_COUNT];  // by book index; null when not allocated

  // wb_book_construct: opens the books in index order, printing "biblio" with each
  // name and record count; seeds the random source from the clock.
  explicit WbBookSet(const char* white = "KerboW.bib", const char* black = "KerboB.bib",
                     const char* main = "Kerbo.bib");
  ~WbBookSet();  // wb_book_destroy: closes the books in index order

  // Looks the key at the start of `record` up in book `index`; 1 on a hit (the stored
  // record copied over it), 0 on a miss, a read error or an unknown index.
  int wb_book_find(WbBookRecord& record, int index);
  void wb_book_add_candidate(const MoveListEntry& entry, const WbBookRecord& record, int side);
  // 1 when the core's position with `side` to move is in the main book.
  int wb_probe_main_book(int side);
  // The book move for `side` over the root list [begin, end) on the core's position
  // (moves made and taken back at ply 0), or an entry of zeros for none.
  void wb_choose_book_move(MoveListEntry& out, MoveListEntry* begin, MoveListEntry* end, int side);

 private:
  // One pass over the root list through book `index`; the chosen candidate or null.
  const WbBookCandidate* pass(int index, int32_t pass_bias, MoveListEntry* begin, MoveListEntry* end,
                              int side);
};

// The program's books, opened by its entry; null while there are none.
extern WbBookSet* wb_book_set;

}  // namespace kerbo
