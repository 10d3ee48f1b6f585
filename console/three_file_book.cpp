/*
 * Picks an opening move from the side's own book or the main book. wb_choose_book_move first asks
 * whether the root position is in the main book, then tries each root move on the core's position,
 * looks up the position it leads to and weighs the results found there. The candidates gathered in
 * a pass go to the inherited list, which makes the choice. The core's position must be the root of
 * the given move list.
 */
#include "console/three_file_book.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <limits>
#include <new>

#include "core/board.h"
#include "core/make_move.h"
#include "io/position_book.h"

namespace kerbo {

namespace {

// The books are keyed by the engine's own position, the root moves played on it.
const BookKeyPosition kEnginePosition{pos.board, pos.castle_rights, pos.ep_square};

}  // namespace

static_assert(std::endian::native == std::endian::little,
              "book records are read as the little-endian words of the file");

WbBookSet* wb_book_set = nullptr;

int32_t wb_book_weight(const WbBookRecord& record, int side) {
  const int32_t wins = side == WHITE ? record.white_wins : record.black_wins;
  const int32_t losses = side == WHITE ? record.black_wins : record.white_wins;
  // For White with 10 wins, 8 draws and 5 losses: 10 + 2 + 2 - 5 = 9. For Black the same record
  // gives 5 + 1 + 2 - 10 = -2.
  const int64_t weight = int64_t{wins} + (static_cast<uint32_t>(wins) >> 2) +
                         (static_cast<uint32_t>(record.draws) >> 2) - int64_t{losses};
  return static_cast<int32_t>(
      std::clamp<int64_t>(weight, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

WbBookSet::WbBookSet(const char* white, const char* black, const char* main) {
  const char* names[WB_BOOK_COUNT] = {white, black, main};
  for (int i = 0; i < WB_BOOK_COUNT; ++i) {
    // The nothrow form leaves a null pointer when memory runs out, and the line below then prints
    // a count of 0.
    books[i].reset(new (std::nothrow)
                       BookFile(names[i], kWbBookRecordSize, kBookPositionKeySize, BookOrder::descending));
    std::printf("biblio %11s:%d\n", names[i], books[i] != nullptr ? books[i]->record_count : 0);
  }
}

WbBookSet::~WbBookSet() {
  // Reset by hand because array elements would otherwise be destroyed last to first.
  for (auto& b : books) b.reset();
}

int WbBookSet::wb_book_find(WbBookRecord& record, int index) {
  if (index < 0 || index >= WB_BOOK_COUNT) return 0;
  return xb_book_file_find(books[index].get(), &record);
}

void WbBookSet::wb_book_add_candidate(const MoveListEntry& entry, const WbBookRecord& record, int side) {
  const int32_t weight = wb_book_weight(record, side);
  if constexpr (kBookShowsEachMove) {
    const Square from = move_from(entry.move);
    const Square to = move_to(entry.move);
    std::printf("%c%c-%c%c(%7d)  ", 'a' + file_of(from), '1' + rank_of(from), 'a' + file_of(to),
                '1' + rank_of(to), weight);
  }
  add({entry, weight});
}

int WbBookSet::wb_probe_main_book(int side) {
  WbBookRecord record{};
  // If no key can be made, the book is not consulted and the answer is 0.
  return xb_book_make_key(record.key, kEnginePosition, side) && wb_book_find(record, WB_BOOK_MAIN) ? 1 : 0;
}

const WbBookCandidate* WbBookSet::pass(int index, int32_t pass_bias, MoveListEntry* begin, MoveListEntry* end,
                                       int side) {
  // Drops the candidates of the pass before, so the two books never mix.
  xb_book_clear_candidates(pass_bias);
  for (MoveListEntry* e = begin; e != end; ++e) {
    make_move(side, 0, e);
    WbBookRecord next{};
    // The key is for the opponent to move, but the weight is taken for the side that made the
    // move. A position not in the book adds no candidate; the move is taken back either way.
    if (xb_book_make_key(next.key, kEnginePosition, 1 - side) && wb_book_find(next, index))
      wb_book_add_candidate(*e, next, side);
    unmake_move(0);
  }
  return xb_book_pick_move();
}

void WbBookSet::wb_choose_book_move(MoveListEntry& out, MoveListEntry* begin, MoveListEntry* end, int side) {
  out = {};
  // A position missing from the main book gives no move, even if the side's own book would know
  // one.
  if (!wb_probe_main_book(side)) return;
  // The side's own book first, its weights flattened by the bias; then the main book as it is.
  const WbBookCandidate* chosen = pass(side == WHITE ? WB_BOOK_WHITE : WB_BOOK_BLACK, 1, begin, end, side);
  if (chosen == nullptr) chosen = pass(WB_BOOK_MAIN, 0, begin, end, side);
  if (chosen != nullptr) out = chosen->entry;
}

}  // namespace kerbo
