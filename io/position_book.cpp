/*
 * Chooses a book move by looking up the position behind each root move. The step first requires
 * the current position to be booked, then plays each move, searches for the resulting key and
 * takes the move back. Hits gather in the inherited candidate list, from which the pick is made.
 */
#include "io/position_book.h"

#include <bit>
#include <new>

#include "platform/file_names.h"

namespace kerbo {

static_assert(std::endian::native == std::endian::little,
              "book records are read as the little-endian words of the file");

int xb_book_file_find(BookFile* file, void* record) {
  return file != nullptr ? file->book_file_find(record) : 0;
}

XbBook::XbBook(const char* file_name) {
  // A failed allocation leaves the pointer null, and every lookup then reports a miss.
  book_file.reset(new (std::nothrow)
                      BookFile(platform::native_file_name(file_name).c_str(), kXbBookRecordSize,
                               kBookPositionKeySize, BookOrder::descending));
}

XbBook& xb_book() {
  static XbBook book;
  return book;
}

const MoveListEntry* XbBook::xb_book_step(MoveListEntry* begin, MoveListEntry* end, int side,
                                          const BookKeyPosition& position, RootMovePlayer moves) {
  XbBookRecord here{};
  if (!xb_book_make_key(here.key, position, side) || !book_find(here)) return nullptr;
  xb_book_clear_candidates(0);
  for (MoveListEntry* e = begin; e != end; ++e) {
    moves.make(side, 0, e);
    XbBookRecord next{};
    // After the move the other side is to play, hence the key for 1 - side.
    if (xb_book_make_key(next.key, position, 1 - side) && book_find(next)) xb_book_add_candidate(*e, next);
    moves.unmake(0);
  }
  const XbBookCandidate* chosen = xb_book_pick_move();
  return chosen != nullptr ? &chosen->entry : nullptr;
}

}  // namespace kerbo
