/*
 * Stores and finds search results in a single block that xb_hash_reset must have allocated;
 * without one, stores are dropped and lookups find nothing. A reset to a size in range opens the
 * next generation where slots carry one, and counting_slot, which both lookups use, then refuses
 * what earlier generations wrote.
 */
#include "core/build_config.h"
#if KERBO_XB_TABLE

#include "core/forms/xb_transposition_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/forms/single_slot_rules.h"
#include "core/hooks.h"
#include "platform/large_pages.h"

namespace kerbo {

constinit XbTranspositionTable xb_hash_table;

void XbTranspositionTable::xb_hash_destroy() {
  platform::free_large_block(slots);
  slots = nullptr;
}

int XbTranspositionTable::xb_hash_reset(int32_t megabytes) {
  if constexpr (kXbResetIsLogged) {
    char line[48];
    std::snprintf(line, sizeof line, "Reset HashTable %dMo", megabytes);
    send_log_line(line);
  }
  if (megabytes < 1 || megabytes > kMaxMegabytes) {
    xb_hash_destroy();
    return 0;
  }

  const uint32_t new_bytes = static_cast<uint32_t>(megabytes) << 20;
  // Compared with the size asked for, not with bytes: if 64 MB was asked and only 32 MB had,
  // asking for 64 again keeps the 32 MB block.
  if (slots && new_bytes != asked_bytes) xb_hash_destroy();
  asked_bytes = new_bytes;
  if (!slots) {
    // A size the machine cannot give is halved until a block can be had, rather than
    // leaving none. A new block starts cleared whatever the generation:
    // stale memory must never read as entries.
    for (int32_t size = megabytes; size >= 1 && !slots; size /= 2) {
      bytes = static_cast<uint32_t>(size) << 20;
      count = bytes / sizeof(XbSlot);
      slots =
          static_cast<XbSlot*>(platform::allocate_large_block(static_cast<size_t>(count) * sizeof(XbSlot)));
    }
  } else if (generation == 0) {
    // Without a generation the counter stays 0, so every reset clears.
    std::memset(static_cast<void*>(slots), 0, bytes);
  }
  // After 255 the counter wraps to 0; the next reset finds that 0 and clears the block before
  // generation 1 is used again, so entries of the old generation 1 cannot reappear.
  if constexpr (kXbTableHasGeneration) ++generation;
  return slots ? 1 : 0;
}

void XbTranspositionTable::hash_store_512(uint32_t key_lo, uint32_t key_hi, int32_t bound, int32_t ply,
                                          int32_t depth, int32_t value, MoveCode move) {
  XbSlot* slot = xb_hash_entry(key_lo);
  if (!slot) return;
  if constexpr (kXbStoreDropsLowerBoundMove) {
    // This is the case bound_type records as a lower bound. Its move is dropped here because the
    // probe of these builds does not hide it.
    if (value > bound) move = 0;
  }
  single_slot_store(*slot, generation, key_lo, key_hi, bound, ply, depth, value, move);
}

const XbSlot* XbTranspositionTable::counting_slot(uint32_t key_lo, uint32_t key_hi) const {
  const XbSlot* slot = xb_hash_entry(key_lo);
  return slot && slot_current(*slot, generation) && slot_holds(*slot, key_lo, key_hi) ? slot : nullptr;
}

int XbTranspositionTable::xb_hash_probe(uint32_t key_lo, uint32_t key_hi, int32_t bound, int32_t ply,
                                        int32_t depth, int32_t* value, MoveCode* move) const {
  const XbSlot* slot = counting_slot(key_lo, key_hi);
  return slot ? single_slot_answer<kXbProbeHidesLowerBoundMove>(*slot, bound, ply, depth, value, move) : 0;
}

MoveCode XbTranspositionTable::xb_hash_best_move(uint32_t key_lo, uint32_t key_hi) const {
  const XbSlot* slot = counting_slot(key_lo, key_hi);
  return slot ? slot->move : 0;
}

}  // namespace kerbo

#endif  // KERBO_XB_TABLE
