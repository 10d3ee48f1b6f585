// The store and probe rules of a table with one slot per index: the single-slot table
// of the older UCI builds and the table block of the xboard and first builds, over
// whichever slot layout the program holds.
#pragma once

#include <cstdint>

#include "core/hash_slot.h"
#include "core/types.h"

namespace kerbo {

// The oldest layouts keep only the key's high word, and the first ones no age byte.
template <class Slot>
inline constexpr bool kSlotHoldsKeyLow = requires(Slot s) {
  s.key_lo;
};
template <class Slot>
inline constexpr bool kSlotHoldsAge = requires(Slot s) {
  s.age;
};

template <class Slot>
constexpr bool slot_holds(const Slot& slot, uint32_t key_lo, uint32_t key_hi) {
  if constexpr (kSlotHoldsKeyLow<Slot>) {
    return slot.key_lo == key_lo && slot.key_hi == key_hi;
  } else {
    return slot.key_hi == key_hi;
  }
}

// Whether the slot was written in the table's current age; a layout without one always was.
template <class Slot>
constexpr bool slot_current(const Slot& slot, uint8_t age) {
  if constexpr (kSlotHoldsAge<Slot>) {
    return slot.age == age;
  } else {
    return true;
  }
}

// A deeper entry of the same key written in the current age stays; anything else is
// overwritten. Values are kept as the search gives them (no mate-distance shift).
template <class Slot>
void single_slot_store(Slot& slot, uint8_t age, uint32_t key_lo, uint32_t key_hi, int32_t bound, int32_t ply,
                       int32_t depth, int32_t value, MoveCode move) {
  const int32_t draft = depth - ply;
  if (draft < slot.draft && slot_current(slot, age) && slot_holds(slot, key_lo, key_hi)) return;

  if constexpr (kSlotHoldsKeyLow<Slot>) slot.key_lo = key_lo;
  slot.key_hi = key_hi;
  slot.value = static_cast<decltype(slot.value)>(value);
  slot.bound = bound_type(value, bound);
  slot.draft = static_cast<int16_t>(draft);
  slot.move = static_cast<decltype(slot.move)>(move);
  if constexpr (kSlotHoldsAge<Slot>) slot.age = age;
}

// The answer of a slot that holds the key and counts. A mate score (beyond +-28000)
// answers at any draft; the move is written whenever the entry is deep enough or a mate.
template <bool kHideLowerBoundMove, class Slot>
int single_slot_answer(const Slot& slot, int32_t bound, int32_t ply, int32_t depth, int32_t* value,
                       MoveCode* move) {
  const int32_t v = slot.value;
  if (depth - ply > slot.draft && v >= -kWinningMate && v <= kWinningMate) return 0;
  *move = kHideLowerBoundMove && slot.bound == BOUND_LOWER && ply != 1 ? 0 : slot.move;
  if (!bound_decides(slot.bound, v, bound)) return 0;
  *value = v;
  return 1;
}

}  // namespace kerbo
