// One remembered search result, and the bound rules every table form shares.
#pragma once

#include <cstdint>

namespace kerbo {

enum : uint8_t { BOUND_NONE = 0, BOUND_EXACT = 1, BOUND_UPPER = 2, BOUND_LOWER = 3 };

struct HashSlot {
  uint32_t key_lo;  // bit 0 is the side to move
  uint32_t key_hi;
  int16_t value;  // mate scores counted from this node (two-slot table only)
  uint16_t move;  // MoveCode, 0 when none
  uint8_t bound;  // BOUND_EXACT, BOUND_UPPER, BOUND_LOWER; BOUND_NONE never written
  uint8_t age;    // table age (or generation) when last written; 0 never written
  int16_t draft;  // depth target minus ply, +64 for mate scores usable at any depth
};
static_assert(sizeof(HashSlot) == 16);

// What a node's value says about the bound it was tested against.
constexpr uint8_t bound_type(int32_t value, int32_t bound) {
  return value > bound ? BOUND_LOWER : value < bound ? BOUND_UPPER : BOUND_EXACT;
}

// Whether a stored value of that bound type answers a node tested against bound.
// Anything but an exact or a lower bound counts as an upper bound.
constexpr bool bound_decides(uint32_t type, int32_t value, int32_t bound) {
  if (type == BOUND_EXACT) return true;
  if (type == BOUND_LOWER) return value > bound;
  return value < bound;
}

// Entry count of a masked table: the largest power of two not above fit, at least 1 and
// at most limit.
constexpr uint64_t power_of_two_count(uint64_t fit, uint64_t limit) {
  uint64_t count = 1;
  while (count * 2 <= fit && count * 2 <= limit) count *= 2;
  return count;
}

// The next size in KB a resize tries when a table of `tried` KB cannot be had: the table's
// size before it (0 for none) when that is smaller, else half of it; 0 after 1 KB. So a size
// the machine cannot give leaves the table before, or the largest that can be had.
constexpr int32_t smaller_table_size(int32_t tried, int32_t before) {
  return before > 0 && before < tried ? before : tried / 2;
}

}  // namespace kerbo
