// King shelter: the pawns in front of each king, blended with the king-side castled
// square while castling is still possible, and a cache of the results that outlives
// searches and games (the value depends only on its key's contents).
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

class ShelterCache {
 public:
  static constexpr int kEntries = 1024;
  static constexpr int32_t kMiss = 32000;

  struct Entry {
    int32_t key;
    int32_t value;
  };

  constexpr ShelterCache() { shelter_cache_construct(); }
  // Empty entries hold the miss value, so that a real key of 0 is never answered by one.
  constexpr void shelter_cache_construct() {
    for (Entry& e : entries) e = Entry{0, kMiss};
  }
  int32_t shelter_cache_probe(int32_t key) const {
    const Entry& e = entries[static_cast<uint32_t>(key) & (kEntries - 1)];
    return e.key == key ? e.value : kMiss;
  }
  void shelter_cache_store(int32_t key, int32_t value) {
    entries[static_cast<uint32_t>(key) & (kEntries - 1)] = Entry{key, value};
  }

  Entry entries[kEntries] = {};
};

extern ShelterCache shelter_cache;

// Shelter score of a king of colour standing on k.
int32_t pawn_shelter(Square k, int colour);
// The cache key of the current castling rights, king squares and pawns.
int32_t king_shelter_key();
// The cached shelter difference scaled by the game stage, from side's view.
int32_t eval_king_shelter(int side);

}  // namespace kerbo
