// The engine's holder of the tablebase state, over the tablebase access kit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"
#include "tbkit/class_table.h"

namespace kerbo {

class TablebaseWrapper {
 public:
  int32_t pieces;  // largest number of men of a registered table; 0: tablebases off
  void* cache;     // the block the kit holds as its cache; owned here

  TablebaseWrapper();   // tablebase_construct: tablebases off, no cache
  ~TablebaseWrapper();  // tablebase_destroy: frees the cache
  TablebaseWrapper(const TablebaseWrapper&) = delete;
  TablebaseWrapper& operator=(const TablebaseWrapper&) = delete;

  // path: directories separated by ',' or ';' to register anew, or null to keep the
  // registered tables and only replace the cache (nothing while tablebases are off).
  void tablebase_init(const char* path, int32_t cache_mb);

  // Score of the current board for side (0 White, 1 Black), kNoTablebaseResult when no
  // table answers. Callers probe only while pieces covers the men on the board.
  Score tablebase_probe(int32_t side) const;
};

extern TablebaseWrapper tablebase;

// The kit's operations and the heap as the wrapper reaches them; tests install a scripted
// kit here. Defaults to the real kit and std::malloc / std::free.
struct TablebaseServices {
  int32_t (*init)(const char* path);
  int32_t (*set_cache)(void* block, std::size_t bytes);
  int32_t (*find_class)(const uint32_t counts[10]);
  int32_t (*probe)(int32_t class_number, int32_t side, uint32_t index);
  const tbkit::TablebaseClass* classes;
  void* (*allocate)(std::size_t bytes);
  void (*release)(void* block);
};

extern const TablebaseServices kit_services;
extern const TablebaseServices* tablebase_services;

// The e.p. square of the current board for the index functions: only when side has a pawn
// beside the enemy pawn that has just stepped twice over it, else kNoEpSquare.
Square tablebase_ep_square(int32_t side);

// A kit value (32767 none, 0 draw, else the sooner the larger in absolute value) as a
// Score, kept inside the mate band: never at or beyond kInfinity.
Score tablebase_value_to_score(int32_t value);

}  // namespace kerbo
