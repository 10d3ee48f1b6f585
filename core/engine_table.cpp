// The facade's calls on the transposition table, for the two-slot table.
#include "core/engine.h"
#include "core/transposition_table.h"

namespace kerbo {

int Engine::engine_set_hash_size(int32_t kilobytes) { return hash_table.hash_resize(kilobytes); }

void Engine::engine_clear_hash() { hash_table.hash_clear(); }

uint32_t Engine::engine_hashfull() const {
  const uint32_t m = hash_table.mask;
  if (m <= 500) return 0;
  return hash_table.used / ((m + 1) / 500);
}

}  // namespace kerbo
