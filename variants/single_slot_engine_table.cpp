// The facade's calls on the single-slot table of 5.10 to 5.12: clearing the table only
// hides what it holds, by a new age, without touching its memory.
#include "core/engine.h"
#include "variants/single_slot_table.h"

namespace kerbo {

int Engine::engine_set_hash_size(int32_t kilobytes) { return single_slot_table.hash_resize_512(kilobytes); }

void Engine::engine_clear_hash() { single_slot_table.hash_new_age_512(); }

// These builds keep no count of the slots written, and report no fill level.
uint32_t Engine::engine_hashfull() const { return 0; }

}  // namespace kerbo
