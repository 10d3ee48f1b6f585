/*
 * Seeds the generator with a time, then discards 1 to 256 draws.
 */
#include "io/book_random.h"

namespace kerbo {

void BookRandom::seed_from_time(uint32_t t) {
  seed(t);
  for (uint32_t i = 0; i < (t & 255u) + 1; ++i) next();
}

}  // namespace kerbo
