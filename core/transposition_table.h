// The transposition table: buckets of two slots, indexed by the key's low word.
#pragma once

#include <cstdint>

#include "core/build_config.h"
#include "core/hash_slot.h"
#include "core/types.h"

namespace kerbo {

// Up to 5.21 the probe hands out the stored move only when the entry is deep enough,
// and a lower bound's move only at ply 1; later builds give it on every key hit.
inline constexpr bool kProbeMoveAfterDraftTest = build::before(530);

// Slot 0 prefers depth, slot 1 takes whatever slot 0 does not.
struct HashBucket {
  HashSlot slot[2];
};
static_assert(sizeof(HashBucket) == 32);

class TranspositionTable {
 public:
  HashBucket* buckets = nullptr;  // null when there is no table
  uint32_t mask = 0;              // bucket count - 1
  uint32_t used = 0;              // slots written with the current age
  uint8_t age = 0;                // 1..255 once cleared

  // Largest table: keeps the bucket count and the slot count within 32 bits.
  static constexpr uint64_t kMaxBuckets = uint64_t{1} << 30;

  constexpr TranspositionTable() = default;  // no table until the first resize
  ~TranspositionTable() { hash_destroy(); }
  TranspositionTable(const TranspositionTable&) = delete;
  TranspositionTable& operator=(const TranspositionTable&) = delete;

  void hash_destroy();
  // A new cleared table of the largest power-of-two bucket count that fits the size in KB;
  // gives the size. A size that cannot be allocated gives a table of the size before, or
  // the largest below it that can be had, and that size; -1 when no table could be had
  // (then there is none). A size of 0 or below changes nothing (gives 0 when a table
  // exists, else -1).
  int32_t hash_resize(int32_t kilobytes);
  // The KB of the buckets there are, 0 without a table.
  int32_t hash_kilobytes() const {
    return buckets ? static_cast<int32_t>((uint64_t{mask} + 1) * sizeof(HashBucket) / 1024) : 0;
  }
  // Zeroes every slot and restarts the age at 1; 0 when there is no table.
  int hash_clear();
  HashBucket* hash_bucket(uint32_t key_lo) const { return buckets ? &buckets[key_lo & mask] : nullptr; }
  // bound is the score the node was tested against, depth its absolute depth target.
  void hash_store(uint32_t key_lo, uint32_t key_hi, int32_t bound, int32_t ply, int32_t depth, int32_t value,
                  MoveCode move);
  // 1 when the entry decides the node (value written); the stored move is written on any hit.
  int hash_probe(uint32_t key_lo, uint32_t key_hi, int32_t bound, int32_t ply, int32_t depth, int32_t* value,
                 MoveCode* move) const;
  MoveCode hash_best_move(uint32_t key_lo, uint32_t key_hi) const;
  // Opens a new age for a search; the only place where `used` restarts.
  void hash_new_age();
};

extern TranspositionTable hash_table;

}  // namespace kerbo
