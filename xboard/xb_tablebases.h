// The tablebase set-up and probe of the xboard builds: the Edwards tables, and in the 5.0x
// builds the Nalimov tables through the tablebase access kit, and the tablebase step of the
// evaluation that turns their answers into scores.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/build_config.h"
#include "core/types.h"
#include "tbkit/class_table.h"
#include "tbkit/tablebase_kit.h"

namespace kerbo {

// The 5.0x builds read the Nalimov tables; the 4.2x builds the Edwards tables only.
inline constexpr bool kXbHasNalimovTables = build::from(500);
// From 5.01 the set-up logs the men found, an allocation failure, and the cache; 5.00 logs
// the cache only, and keeps the men found when the kit refuses the cache.
inline constexpr bool kXbNalimovLogsPieces = build::from(501);
// From 5.02 seven known-wrong kppkp positions are answered without reading the table.
inline constexpr bool kXbFixesKppkpPositions = build::from(502);

// The kit as the set-up and probe reach it; tests install a scripted one.
struct XbTablebaseKit {
  int32_t (*init)(const char* path);
  std::size_t (*cache_bytes)();
  int32_t (*set_cache)(void* block, std::size_t bytes);
  int32_t (*find_class)(const uint32_t counts[10]);
  int32_t (*probe_byte)(int32_t class_number, int32_t side, uint32_t index);
  const tbkit::TablebaseClass* classes;
  void* (*allocate)(std::size_t bytes);
  void (*release)(void* block);
};

extern const XbTablebaseKit xb_real_kit;
extern const XbTablebaseKit* xb_tablebase_kit;

// Both kinds of tables from the PATH_TB setting, first of all at start.
void xb_init_tablebases();
// The Nalimov tables of path on the engine's tablebase wrapper, with the cache the kit asks for.
void xb_tablebase_init(const char* path);
// The Nalimov score of the current board for side to move, or 99999.
Score xb_tablebase_probe(int32_t side);
// The evaluation's tablebase step: 1 with the score (ply counted in) when a table answers.
int xb_tablebase_block(int side, int ply, Score* score);

}  // namespace kerbo
