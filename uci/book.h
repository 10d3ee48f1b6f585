// The opening book Kerbo.book: positions keyed by the engine's own hash keys,
// each with a weight. A book move is a legal move into a booked position,
// picked at random in proportion to the weights.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/types.h"
#include "io/book_file.h"
#include "io/book_random.h"

namespace kerbo {

struct BookCandidate {
  uint32_t move;  // MoveCode in the low 16 bits
  int32_t weight;
};

inline constexpr uint32_t kMaxBookCandidates = 32;
inline constexpr uint32_t kMaxBookPly = 50;

class Book {
 public:
  std::unique_ptr<BookFile> book_file;
  BookCandidate candidates[kMaxBookCandidates] = {};
  uint32_t candidate_count = 0;
  std::string text;  // the candidate list as printed by the last pick
  BookRandom random;

  // book_construct: opens `file_name` and seeds the random source from the clock.
  explicit Book(const char* file_name = "Kerbo.book");

  void book_clear_candidates();
  int book_find(BookRecord& record);
  void book_add_candidate(uint32_t move, const BookRecord& record);
  // The chosen MoveCode, or 0 without candidates; prints the candidate list.
  uint32_t book_pick_move();
};

extern Book book;

// The key of a position as a book record holds it.
BookRecord book_record_for_key(HashKey key);

// The book move for the current game position, or 0 for none. The game
// position must be loaded into the engine.
uint32_t choose_book_move();

}  // namespace kerbo
