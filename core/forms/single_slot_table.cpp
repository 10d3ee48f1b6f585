/*
 * Keeps search results in one block of slots reached by key. A resize must come first: until then
 * slots is null, stores do nothing and probes answer 0. Both lookups pass through counting_slot,
 * which filters by age and key, and the probe then applies the shared single-slot rules.
 */
#include "core/build_config.h"
#if KERBO_SINGLE_SLOT_TABLE

#include "core/forms/single_slot_table.h"

#include <cstring>

#include "platform/large_pages.h"
#include "core/forms/single_slot_rules.h"

namespace kerbo {

constinit SingleSlotTable single_slot_table;

SingleSlotTable::~SingleSlotTable() { platform::free_large_block(slots); }

int32_t SingleSlotTable::hash_resize_512(int32_t kilobytes) {
  age = 1;
  if (kilobytes <= 0) return slots ? 0 : -1;
  // Read before the loop replaces slots, as it is the fallback size: growing from 16384 KB to
  // 65536 KB falls back to 16384, then 8192 and on down.
  const int32_t before = hash_kilobytes();
  platform::free_large_block(slots);
  for (int32_t size = kilobytes; size > 0; size = smaller_table_size(size, before)) {
    const uint64_t count =
        power_of_two_count(static_cast<uint64_t>(size) * 1024 / sizeof(HashSlot), kMaxSlots);
    slots = static_cast<HashSlot*>(platform::allocate_large_block(count * sizeof(HashSlot)));
    if (slots) {
      mask = static_cast<uint32_t>(count - 1);
      std::memset(static_cast<void*>(slots), 0, count * sizeof(HashSlot));
      return size;
    }
  }
  mask = 0;
  return -1;
}

void SingleSlotTable::hash_store_512(uint32_t key_lo, uint32_t key_hi, int32_t bound, int32_t ply,
                                     int32_t depth, int32_t value, MoveCode move) {
  if (HashSlot* slot = hash_slot(key_lo))
    single_slot_store(*slot, age, key_lo, key_hi, bound, ply, depth, value, move);
}

// A slot counts when written in the current age, or never written at all.
const HashSlot* SingleSlotTable::counting_slot(uint32_t key_lo, uint32_t key_hi) const {
  const HashSlot* slot = hash_slot(key_lo);
  if (!slot || (slot->age != age && slot->age != 0) || !slot_holds(*slot, key_lo, key_hi)) return nullptr;
  return slot;
}

int SingleSlotTable::hash_probe_512(uint32_t key_lo, uint32_t key_hi, int32_t bound, int32_t ply,
                                    int32_t depth, int32_t* value, MoveCode* move) const {
  const HashSlot* slot = counting_slot(key_lo, key_hi);
  return slot ? single_slot_answer<true>(*slot, bound, ply, depth, value, move) : 0;
}

// Unlike the probe, this gives a lower bound's move at any ply.
MoveCode SingleSlotTable::hash_best_move_512(uint32_t key_lo, uint32_t key_hi) const {
  const HashSlot* slot = counting_slot(key_lo, key_hi);
  return slot ? slot->move : 0;
}

// The age skips 0 because counting_slot accepts a slot of age 0 under any table age: 254, 255,
// then 1.
void SingleSlotTable::hash_new_age_512() { age = age == 255 ? 1 : static_cast<uint8_t>(age + 1); }

}  // namespace kerbo

#endif  // KERBO_SINGLE_SLOT_TABLE
