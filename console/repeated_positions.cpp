#include "console/repeated_positions.h"

namespace kerbo {

int32_t wb_contains_key_pair(const WbKeyPair* first, const WbKeyPair* last, const WbKeyPair& key) {
  for (const WbKeyPair* p = first; p < last; ++p)
    if (*p == key) return 1;
  return 0;
}

int32_t wb_collect_repeated_positions(const WbKeyPair* first, const WbKeyPair* last, WbRepeatedKeys& out) {
  int32_t found = 0;
  bool threefold = false;
  for (const WbKeyPair* p = first; p < last; ++p) {
    // A key seen earlier in the range has been counted already, whether or not the list
    // had room for it.
    if (wb_contains_key_pair(first, p, *p)) continue;
    int count = 1;
    for (const WbKeyPair* q = p + 1; q < last; ++q)
      if (*q == *p) ++count;
    if (count < 2) continue;
    if (count >= 3) threefold = true;
    if (found < kRepeatedKeysMax) out.keys[found++] = *p;
  }
  return threefold ? -found : found;
}

}  // namespace kerbo
