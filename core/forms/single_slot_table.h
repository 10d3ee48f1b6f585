// The transposition table of 5.10 to 5.12: one slot per index, masked by the key's low
// word. Entries live on from search to search; raising the age hides them all at once.
#pragma once

#include <cstdint>

#include "core/hash_slot.h"
#include "core/types.h"

namespace kerbo {

class SingleSlotTable {
 public:
  HashSlot* slots = nullptr;  // null when there is no table
  uint32_t mask = 0;          // slot count - 1
  uint8_t age = 0;            // 1..255 once sized

  // Largest table: keeps the slot count within 32 bits.
  static constexpr uint64_t kMaxSlots = uint64_t{1} << 30;

  constexpr SingleSlotTable() = default;  // no table until the first resize
  ~SingleSlotTable();
  SingleSlotTable(const SingleSlotTable&) = delete;
  SingleSlotTable& operator=(const SingleSlotTable&) = delete;

  // A new zeroed table of the largest power-of-two slot count that fits the size in KB;
  // gives the size. A size that cannot be allocated gives a table of the size before, or
  // the largest below it that can be had, and that size; -1 when no table could be had.
  // A size of 0 or below keeps the table (gives 0 when one exists). Every call restarts
  // the age at 1.
  int32_t hash_resize_512(int32_t kilobytes);
  // The KB of the slots there are, 0 without a table.
  int32_t hash_kilobytes() const {
    return slots ? static_cast<int32_t>((uint64_t{mask} + 1) * sizeof(HashSlot) / 1024) : 0;
  }
  HashSlot* hash_slot(uint32_t key_lo) const { return slots ? &slots[key_lo & mask] : nullptr; }
  void hash_store_512(uint32_t key_lo, uint32_t key_hi, int32_t bound, int32_t ply, int32_t depth,
                      int32_t value, MoveCode move);
  // 1 when the entry decides (value written); a lower bound's move is given only at ply 1.
  int hash_probe_512(uint32_t key_lo, uint32_t key_hi, int32_t bound, int32_t ply, int32_t depth,
                     int32_t* value, MoveCode* move) const;
  // The move of an entry that counts for the probe, whatever its draft and bound.
  MoveCode hash_best_move_512(uint32_t key_lo, uint32_t key_hi) const;
  // Hides every entry stored so far without touching the memory.
  void hash_new_age_512();

 private:
  const HashSlot* counting_slot(uint32_t key_lo, uint32_t key_hi) const;
};

extern SingleSlotTable single_slot_table;

}  // namespace kerbo
