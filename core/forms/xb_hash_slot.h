// The slot of the xboard and first builds' transposition table, in the layout each
// program holds. Every form is 16 bytes, so a megabyte always holds 65536 slots.
#pragma once

#include <cstdint>
#include <type_traits>

#include "core/build_config.h"
#include "core/hash_slot.h"

namespace kerbo {

// From 5.00 the slot holds both key words (the engine's HashSlot); before, only the high word.
inline constexpr bool kXbSlotHoldsBothKeyWords = build::from(500);
// From 4.23 slots carry the table's generation, so a reset can hide them without clearing.
inline constexpr bool kXbTableHasGeneration = build::from(423);

// 4.23 to 4.27: the key's high word, a full-width value and move.
struct XbSlotHighKey {
  uint32_t key_hi;
  int32_t value;
  uint32_t move;
  uint8_t bound;
  uint8_t age;  // the table's generation when written
  int16_t draft;
};
static_assert(sizeof(XbSlotHighKey) == 16);

// The first builds and 4.20 to 4.22: as 4.2x with a 16-bit bound and no generation.
struct XbSlotNoGeneration {
  uint32_t key_hi;
  int32_t value;
  uint32_t move;
  uint16_t bound;
  int16_t draft;
};
static_assert(sizeof(XbSlotNoGeneration) == 16);

using XbSlot =
    std::conditional_t<kXbSlotHoldsBothKeyWords, HashSlot,
                       std::conditional_t<kXbTableHasGeneration, XbSlotHighKey, XbSlotNoGeneration>>;

}  // namespace kerbo
