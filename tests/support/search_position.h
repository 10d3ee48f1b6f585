// In-process set-up for the search tests: a position from a FEN searched through the
// engine's facade on a fresh table. The test program's hooks take the results and limit
// the search: the stand-in's in the core's tests (core_hooks_stub.h), the UCI front end's
// own in its tests (uci_search.h).
#pragma once

#include <cstdint>

#include "core/engine.h"
#include "core/transposition_table.h"
#include "support/position_loader.h"

namespace kerbo::testing {

// A cleared 4 MB table, as after the handshake.
inline void fresh_table() {
  if (hash_table.buckets == nullptr) hash_table.hash_resize(4096);
  hash_table.hash_clear();
}

struct ThinkResult {
  uint64_t nodes;
  MoveCode best_move;
  Score score;
  int32_t depth;  // last iteration the search asked to start, one its depth limit refused included
};

// "position fen ..." and "go", with the limits the caller has given its hooks.
inline void search_fen(const char* fen, int multipv) {
  load_fen(fen);
  engine.engine_clear_stop();
  engine.engine_think(nullptr, 0, multipv);
}

}  // namespace kerbo::testing
