// The engine's holder of the tablebase state, over the tablebase access kit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/build_config.h"
#include "core/tablebase_index.h"
#include "core/types.h"
#include "tbkit/class_table.h"

namespace kerbo {

// How a front end sets the tables up from its options: before 5.17 every path brings a
// cache of its own (of the kit's byte count, or from 5.15 of the cache option's size);
// 5.17 and 5.18 set the path and the cache apart; from 5.19 one init does both.
enum class TablebaseInitForm { cache_per_path, path_and_cache_apart, single_init };
inline constexpr TablebaseInitForm kTablebaseInitForm = build::from(519) ? TablebaseInitForm::single_init
                                                        : build::from(517)
                                                            ? TablebaseInitForm::path_and_cache_apart
                                                            : TablebaseInitForm::cache_per_path;

class TablebaseWrapper {
 public:
  int32_t pieces;  // largest number of men of a registered table; 0: tablebases off
  void* cache;     // the block the kit holds as its cache; owned here

  TablebaseWrapper();   // tablebase_construct: tablebases off, no cache; the index functions to the kit
  ~TablebaseWrapper();  // tablebase_destroy: frees the cache
  TablebaseWrapper(const TablebaseWrapper&) = delete;
  TablebaseWrapper& operator=(const TablebaseWrapper&) = delete;

  // path: directories separated by ',' or ';' to register anew, or null to keep the
  // registered tables and only replace the cache (nothing while tablebases are off).
  void tablebase_init(const char* path, int32_t cache_mb);

  // The form before 5.17: registers the tables of path and hands the kit a new cache of
  // cache_mb megabytes, or with 0 of the byte count the kit reports for them; the old
  // cache is freed once the kit has let go of it.
  void tablebase_init_516(const char* path, int32_t cache_mb);
  // The two steps of 5.17 and 5.18: registering the tables of a path keeps the cache; a new
  // cache replaces the old one whether tables are registered or not.
  void tablebase_set_path_517(const char* path);
  void tablebase_set_cache_517(int32_t cache_mb);

  // Score of the current board for side (0 White, 1 Black), kNoTablebaseResult when no
  // table answers. Callers probe only while pieces covers the men on the board.
  // Before 5.10 the evaluation's tablebase step asks it (core/forms/tablebase_block.h).
  Score tablebase_probe(int32_t side) const;

 private:
  enum class CacheChange { taken, no_memory, refused };
  // The kit lets go of the cache, then the block is freed: no cache at all.
  void give_up_cache();
  // The old cache given up, a new block of `cache_mb` megabytes for the kit: false, and no
  // cache, when it cannot be had or the kit refuses it.
  bool renew_cache(int32_t cache_mb);
  // The form before 5.17: a new block of `bytes` for the kit, handed over before the old one
  // is freed, so the kit never holds a freed block. Without memory nothing changes; a refused
  // block leaves no cache at all (the kit has given up the old one too).
  CacheChange replace_cache(std::size_t bytes);
};

extern TablebaseWrapper tablebase;

// The kit's operations and the heap, as the wrapper, the xboard builds' set-up and the
// tablebase step of the evaluation reach them; tests install a scripted kit here. Defaults
// to the real kit and blocks of the system (platform/system_block.h).
struct TablebaseServices {
  int32_t (*init)(const char* path);
  // The byte count the kit's last init reports for its buffers, which sizes the cache of the
  // UCI builds before 5.17.
  std::size_t (*buffer_bytes)();
  // The cache the kit asks for, which the xboard builds hand it.
  std::size_t (*cache_bytes)();
  int32_t (*set_cache)(void* block, std::size_t bytes);
  int32_t (*find_class)(const uint32_t counts[10]);
  // The value on the kit's scale (the UCI builds), and the stored byte itself (before 5.10).
  int32_t (*probe)(int32_t class_number, int32_t side, uint32_t index);
  int32_t (*probe_byte)(int32_t class_number, int32_t side, uint32_t index);
  const tbkit::TablebaseClass* classes;
  void* (*allocate)(std::size_t bytes);
  void (*release)(void* block);
};

extern const TablebaseServices kit_services;
extern const TablebaseServices* tablebase_services;

// Before 5.10 the probe reads the stored byte and widens it; from 5.02 seven known-wrong
// kppkp positions are answered without reading the table.
inline constexpr bool kTablebaseReadsStoredBytes = build::before(510);
inline constexpr bool kXbFixesKppkpPositions = build::from(502);
// Before 5.10 only the 5.0x builds read Nalimov tables: their front end sets them up, and
// the evaluation's tablebase step asks them when the Edwards tables give no answer. The
// 4.2x and console builds read the Edwards tables only.
inline constexpr bool kXbHasNalimovTables = build::from(500);

// What a stored win or loss v is scored from: 2v - kTablebaseWinOffset for a win,
// 2v + kTablebaseLossOffset for a loss. From 5.13 both are 35532: a mate in one (32766)
// scores 30000, held at 29999. Before 5.13 a stored distance scores as the search scores
// the same mate (mate in one 29998, mated at once -29999), as the Edwards tables of the
// xboard builds do: every distance keeps a score of its own inside the search's bounds, and
// no table mate outranks one that the search finds as soon. (An offset of 35528 there put
// the mates in one to three moves past the bound, where holding them made them alike.)
inline constexpr int32_t kTablebaseWinOffset = build::from(513) ? 35532 : 35534;
inline constexpr int32_t kTablebaseLossOffset = build::from(513) ? 35532 : 35533;

// The e.p. square of the current board for the index functions: only when side has a pawn
// beside the enemy pawn that has just stepped twice over it, else kNoEpSquare.
Square tablebase_ep_square(int32_t side);

// A kit value (32767 none, 0 draw, else the sooner the larger in absolute value) as a
// Score, kept inside the mate band: never at or beyond kInfinity.
Score tablebase_value_to_score(int32_t value);

}  // namespace kerbo
