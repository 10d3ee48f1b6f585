// The transposition table of the builds before 5.10: one block sized in whole megabytes,
// the slot of a key at its low word modulo the slot count. A generation byte lets a reset
// hide every earlier entry without clearing the block.
#pragma once

#include <cstdint>

#include "core/build_config.h"
#include "core/types.h"
#include "core/forms/xb_hash_slot.h"

namespace kerbo {

// Before 5.00 the store keeps no move for a lower bound and the probe hands out the stored
// move as it is; from 5.00 a lower bound's move is given only at ply 1.
inline constexpr bool kXbStoreDropsLowerBoundMove = build::before(500);
inline constexpr bool kXbProbeHidesLowerBoundMove = build::from(500);
// The 4.2x and first builds do not log a reset.
inline constexpr bool kXbResetIsLogged = build::from(500);

class XbTranspositionTable {
 public:
  XbSlot* slots = nullptr;   // null when there is no table
  uint32_t bytes = 0;        // megabytes << 20 of the block
  uint32_t count = 0;        // bytes / 16
  uint8_t generation = 0;    // raised at every reset, 255 wrapping to 0
  uint32_t asked_bytes = 0;  // the size the resets ask for; a smaller block stands in when
                             // that could not be had

  static constexpr int32_t kMaxMegabytes = 256;

  // No block until the first reset.
  constexpr XbTranspositionTable() = default;
  ~XbTranspositionTable() { xb_hash_destroy(); }
  XbTranspositionTable(const XbTranspositionTable&) = delete;
  XbTranspositionTable& operator=(const XbTranspositionTable&) = delete;

  void xb_hash_destroy();
  // Sizes the table to 1..256 MB (anything else: no table) and opens a new generation;
  // 1 when a table is present afterwards. A size that cannot be allocated is halved (in
  // whole megabytes, down to 1) until a block can be had. The block is kept while the size
  // asked for stays, and cleared when it is new or the generation comes round to 0 (every
  // reset before 4.23).
  int xb_hash_reset(int32_t megabytes);
  XbSlot* xb_hash_entry(uint32_t key_lo) const { return slots ? &slots[key_lo % count] : nullptr; }
  // The single-slot store: a deeper entry of the same key and generation stays.
  void hash_store_512(uint32_t key_lo, uint32_t key_hi, int32_t bound, int32_t ply, int32_t depth,
                      int32_t value, MoveCode move);
  // 1 on a hit (value written). The key is the position's; bound, ply and depth the node's.
  int xb_hash_probe(uint32_t key_lo, uint32_t key_hi, int32_t bound, int32_t ply, int32_t depth,
                    int32_t* value, MoveCode* move) const;
  // The move of an entry that counts for the probe, whatever its draft.
  MoveCode xb_hash_best_move(uint32_t key_lo, uint32_t key_hi) const;

 private:
  const XbSlot* counting_slot(uint32_t key_lo, uint32_t key_hi) const;
};

extern XbTranspositionTable xb_hash_table;

}  // namespace kerbo
