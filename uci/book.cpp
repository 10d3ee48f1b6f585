/*
 * Picks an opening move by looking up hash keys in a book file. If the current position is booked,
 * each legal move is played on the game record, the key it leads to is looked up, and the move is
 * taken back. Moves that reach a booked position gather in the shared candidate table, which must
 * be cleared first, and one is then drawn in proportion to its weight.
 */
#include "uci/book.h"

#include <bit>
#include <ctime>
#include <new>

#include "core/build_config.h"
#include "core/engine.h"
#include "core/move_generation.h"
#include "uci/game_record.h"
#include "uci/notation.h"
#include "uci/uci_options.h"
#include "uci/search_control.h"
#include "io/send_line.h"

namespace kerbo {

static_assert(std::endian::native == std::endian::little,
              "book records are compared as the little-endian bytes of the file");

Book book;

Book::Book(const char* file_name) {
  // A failed allocation leaves the pointer null, and book_find then answers 0 for every key, so
  // play goes on without a book.
  book_file.reset(new (std::nothrow) BookFile(file_name));
  random.seed_from_time(static_cast<uint32_t>(std::time(nullptr)));
}

BookRecord book_record_for_key(HashKey key) {
  BookRecord record{};
  record.key_low = static_cast<uint32_t>(key);
  record.key_high = static_cast<uint32_t>(key >> 32);
  return record;
}

void Book::book_clear_candidates() {
  for (BookCandidate& c : candidates) c = {};
  candidate_count = 0;
}

int Book::book_find(BookRecord& record) {
  return book_file != nullptr ? book_file->book_file_find(record) : 0;
}

void Book::book_add_candidate(uint32_t move, const BookRecord& record) {
  // Positive weights keep the total above 0. Once the table is full, further moves are dropped in
  // generation order, before any sorting.
  if (candidate_count < kMaxBookCandidates && record.weight > 0) {
    candidates[candidate_count++] = {move, record.weight};
  }
}

uint32_t Book::book_pick_move() {
  if (candidate_count == 0) return 0;
  // Exchange sort, highest weight first; equal weights stay where it leaves them.
  for (uint32_t i = 0; i + 1 < candidate_count; ++i) {
    for (uint32_t j = i + 1; j < candidate_count; ++j) {
      if (candidates[j].weight > candidates[i].weight) std::swap(candidates[i], candidates[j]);
    }
  }
  // 64 bits: 32 weights of up to 2^31 - 1 cannot wrap the total.
  int64_t sum = 0;
  for (uint32_t i = 0; i < candidate_count; ++i) sum += candidates[i].weight;
  if (sum <= 0) return 0;
  const uint64_t high = random.next();
  const uint64_t low = random.next();
  // Two draws act as the digits of one number in base kMax + 1; the remainder lies in 0 to sum -
  // 1.
  int64_t r = static_cast<int64_t>((high * (BookRandom::kMax + 1) + low) % static_cast<uint64_t>(sum));

  text = "0 0 0 0 (";
  for (uint32_t i = 0; i < candidate_count; ++i) {
    if (i != 0) text += ", ";
    text += move_to_text(candidates[i].move);  // copied at once: the text buffer is shared
    text += ' ';
    const int64_t percent = static_cast<int64_t>(candidates[i].weight) * 100 / sum;
    text += percent < 1 ? std::string("<1") : std::to_string(percent);
    text += '%';
  }
  text += ')';
  if constexpr (build::kPrintsBookCandidates) send_line(("info string " + text).c_str());

  // With weights 60, 30 and 10, r = 65 passes the first, becomes 5 and takes the second.
  for (uint32_t i = 0; i < candidate_count; ++i) {
    if (r < candidates[i].weight) return candidates[i].move;
    r -= candidates[i].weight;
  }
  return candidates[0].move;
}

uint32_t choose_book_move() {
  const uint32_t p = game_record.ply;
  if (p > kMaxBookPly || uci_options.own_book == 0) return 0;
  if constexpr (build::kFixedLimitsSkipBook) {
    if (search_control.fixed_limits) return 0;
  }
  // The gate: the current position itself must be in the book.
  BookRecord record = book_record_for_key(game_record.keys[p]);
  if (!book.book_find(record)) return 0;

  uint32_t moves[kMaxGeneratedMoves + 1];
  uint32_t check = 0;
  const int count = engine.engine_legal_moves(moves, &check);
  book.book_clear_candidates();
  for (int i = 0; i < count; ++i) {
    if (!game_record.game_play_move(moves[i])) continue;  // a full record takes no move
    BookRecord next = book_record_for_key(game_record.keys[p + 1]);
    if (book.book_find(next)) book.book_add_candidate(moves[i], next);
    // Lowering ply takes the move back, so the next one starts from the same position and its key
    // lands at p + 1.
    --game_record.ply;
  }
  return book.book_pick_move();
}

}  // namespace kerbo
