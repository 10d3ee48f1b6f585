#include "core/build_config.h"
#if KERBO_OLDER_SQUARE_RULE

#include "core/forms/older_square_rule.h"

namespace kerbo {

int32_t passer_square_rule_519(Square p, Square k, int defender_to_move) {
  // The square starts on the pawn's rank; from the second rank the double step puts it a
  // rank further on, and a king to move reaches one rank further back.
  int c = rank_of(p) == 1 ? 2 : rank_of(p);
  if (defender_to_move) --c;
  if (rank_of(k) < c) return 1;  // behind the pawn's square
  const int file_distance = file_of(k) > file_of(p) ? file_of(k) - file_of(p) : file_of(p) - file_of(k);
  return file_distance > 7 - c ? 1 : 0;
}

}  // namespace kerbo

#endif  // KERBO_OLDER_SQUARE_RULE
