/*
 * Scores a child position by repetition first and by xb_hash_table second.
 */
#include "core/build_config.h"
#if KERBO_XB_REPETITION_PROBE

#include "core/forms/xb_repetition_probe.h"

#include "core/board.h"
#include "core/search.h"
#include "core/forms/xb_transposition_table.h"

namespace kerbo {

int32_t xb_probe_with_repetition(int32_t ply, int32_t depth, int32_t bound) {
  // Repetition depends on the path to the position, which the key does not carry, so it is tested
  // before a stored value can answer.
  if (is_repetition(ply)) return 0;
  int32_t value = 0;
  MoveCode move = 0;
  const auto lo = static_cast<uint32_t>(pos.hash_key);
  const auto hi = static_cast<uint32_t>(pos.hash_key >> 32);
  if (xb_hash_table.xb_hash_probe(lo, hi, bound, ply, depth, &value, &move)) return value;
  return kInfinity;
}

}  // namespace kerbo

#endif  // KERBO_XB_REPETITION_PROBE
