/*
 * Keeps search results by position key in two-slot buckets, so that a later visit can reuse a
 * score or a move. Until hash_resize has obtained a block, stores are dropped and probes miss.
 * hash_store turns mate scores into distances from the node, and hash_probe turns them back for
 * the ply it is asked at. The age shared by the methods separates slots of the current search from
 * older ones.
 */
#include "core/build_config.h"
#if KERBO_TWO_SLOT_TABLE

#include "core/transposition_table.h"

#include <cstring>

#include "platform/large_pages.h"

namespace kerbo {

constinit TranspositionTable hash_table;

namespace {

constexpr bool holds(const HashSlot& slot, uint32_t key_lo, uint32_t key_hi) {
  return slot.key_lo == key_lo && slot.key_hi == key_hi;
}

}  // namespace

void TranspositionTable::hash_destroy() {
  platform::free_large_block(buckets);
  buckets = nullptr;
}

int32_t TranspositionTable::hash_resize(int32_t kilobytes) {
  if (kilobytes <= 0) return buckets ? 0 : -1;
  // Read before hash_destroy, because hash_kilobytes answers 0 once buckets is null.
  const int32_t before = hash_kilobytes();
  hash_destroy();
  for (int32_t size = kilobytes; size > 0; size = smaller_table_size(size, before)) {
    // 1000 KB has room for 32000 buckets, which rounds down to 16384 and a mask of 16383; the call
    // still returns 1000.
    const uint64_t count =
        power_of_two_count(static_cast<uint64_t>(size) * 1024 / sizeof(HashBucket), kMaxBuckets);
    buckets = static_cast<HashBucket*>(platform::allocate_large_block(count * sizeof(HashBucket)));
    if (buckets) {
      mask = static_cast<uint32_t>(count - 1);
      hash_clear();
      return size;
    }
  }
  mask = 0;
  return -1;
}

int TranspositionTable::hash_clear() {
  if (!buckets) return 0;
  std::memset(static_cast<void*>(buckets), 0, (static_cast<size_t>(mask) + 1) * sizeof(HashBucket));
  age = 1;
  return 1;
}

void TranspositionTable::hash_store(uint32_t key_lo, uint32_t key_hi, int32_t bound, int32_t ply,
                                    int32_t depth, int32_t value, MoveCode move) {
  HashBucket* bucket = hash_bucket(key_lo);
  if (!bucket) return;

  // Mate scores are stored as distances from this node; a mate that is exact or bounds
  // from the right side stays usable at any later depth.
  if (value > kWinningMate || value < -kWinningMate) {
    // A score of 29990 at ply 4 is stored as 29994 and read at ply 6 as 29988: the mate stays five
    // plies from the node.
    const int32_t shift = value > 0 ? ply : -ply;
    value += shift;
    bound += shift;  // the bound moves with the value it is compared with
    if (value > 0 ? value >= bound : value <= bound) depth += 64;
  }
  const int32_t draft = depth - ply;

  HashSlot& first = bucket->slot[0];
  HashSlot& second = bucket->slot[1];
  HashSlot* slot;
  // A slot 0 entry of an older age gives way whatever its draft; a current one yields only to an
  // equal or deeper draft.
  if (first.age == age && draft < first.draft) {
    slot = &second;
  } else {
    slot = &first;
    if (!holds(first, key_lo, key_hi)) {
      const bool first_current = first.age == age;
      const bool second_current = second.age == age;
      // Moving slot 0 down can change how many slots carry the current age; the write below then
      // counts slot 0 if its own age was old.
      if (first_current && !second_current) ++used;
      if (!first_current && second_current) --used;
      second = first;
    }
  }

  slot->key_lo = key_lo;
  slot->key_hi = key_hi;
  slot->value = static_cast<int16_t>(value);
  slot->bound = bound_type(value, bound);
  slot->draft = static_cast<int16_t>(draft);
  slot->move = static_cast<uint16_t>(move);
  if (slot->age != age) {
    slot->age = age;
    ++used;
  }
}

int TranspositionTable::hash_probe(uint32_t key_lo, uint32_t key_hi, int32_t bound, int32_t ply,
                                   int32_t depth, int32_t* value, MoveCode* move) const {
  const HashBucket* bucket = hash_bucket(key_lo);
  if (!bucket) return 0;
  const HashSlot* slot = holds(bucket->slot[0], key_lo, key_hi)   ? &bucket->slot[0]
                         : holds(bucket->slot[1], key_lo, key_hi) ? &bucket->slot[1]
                                                                  : nullptr;
  // A miss writes neither output, so a caller that reads *move afterwards must have set it.
  if (!slot) return 0;

  int32_t v = slot->value;
  if (v > kWinningMate) v -= ply;
  if (v < -kWinningMate) v += ply;
  if constexpr (kProbeMoveAfterDraftTest) {
    if (depth - ply > slot->draft) return 0;
    *move = slot->bound == BOUND_LOWER && ply != 1 ? 0 : slot->move;
  } else {
    *move = slot->move;
    if (depth - ply > slot->draft) return 0;
  }

  if (!bound_decides(slot->bound, v, bound)) return 0;
  *value = v;
  return 1;
}

MoveCode TranspositionTable::hash_best_move(uint32_t key_lo, uint32_t key_hi) const {
  const HashBucket* bucket = hash_bucket(key_lo);
  if (!bucket) return 0;
  if (holds(bucket->slot[0], key_lo, key_hi)) return bucket->slot[0].move;
  if (holds(bucket->slot[1], key_lo, key_hi)) return bucket->slot[1].move;
  return 0;
}

void TranspositionTable::hash_new_age() {
  // The wrap skips 0, the age of cleared slots, so these never pass for current.
  age = age == 255 ? 1 : static_cast<uint8_t>(age + 1);
  used = 0;
}

}  // namespace kerbo

#endif  // KERBO_TWO_SLOT_TABLE
