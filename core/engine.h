// The facade through which a front end drives the engine core.
#pragma once

#include <cstdint>

#include "core/board_image.h"
#include "core/build_config.h"
#include "core/types.h"

namespace kerbo {

namespace tbkit {
class EdwardsTablebase;
}

// The table the facade sizes and clears, the build's table form: two-slot buckets,
// single slots, or the xboard and console builds' block sized in megabytes, which only
// engine_xb_hash_reset serves (the UCI table operations do nothing there).
enum class EngineTable { two_slot, single_slot, xb_block };
inline constexpr EngineTable kEngineTable = KERBO_TWO_SLOT_TABLE      ? EngineTable::two_slot
                                            : KERBO_SINGLE_SLOT_TABLE ? EngineTable::single_slot
                                                                      : EngineTable::xb_block;
// From 5.13 engine_think takes a MultiPV count; 5.10 to 5.12 search one line.
inline constexpr bool kHasMultiPv = build::from(513);
// In 5.10 to 5.12 (the single-slot table) a reference score beyond the mate band (the
// score of two plies back, or a mate reference) advances the table's age once more before
// the search.
inline constexpr bool kMateReferenceAgesTable = kEngineTable == EngineTable::single_slot;

// The largest block of the xboard and console builds, in megabytes.
inline constexpr int32_t kXbHashMaxMegabytes = 256;

class Engine {
 public:
  int32_t tb_men = 0;
  int32_t draw_score = 0;
  uint32_t side_to_move = 0;
  int32_t null_reduction = 3;

  Engine();  // engine_construct: builds every static table of the core

  void engine_load_position(const BoardImage& image);
  HashKey engine_position_key() const;
  // out_moves needs room for kMaxGeneratedMoves codes (core/move_generation.h) and the 0.
  int engine_legal_moves(uint32_t* out_moves, uint32_t* out_check);
  // mate_reference: a score above 28000 limits the search to the plies that mate needs;
  // multipv 0 searches one line (always so before 5.13).
  void engine_think(const HashKey* history_start, Score mate_reference, int multipv);
  // A new cleared table of that many KB; gives the size it was made for: the size asked
  // for, or when that cannot be allocated the size before or the largest below it that can
  // be had; -1 when there is no table.
  int engine_set_hash_size(int32_t kilobytes);
  // The KB of the table in use (a power of two, at most the size it was made for), 0
  // without one: what a line naming the table says.
  int32_t engine_hash_kilobytes() const;
  void engine_clear_hash();
  void engine_stop();
  void engine_clear_stop();
  uint64_t engine_node_count() const;
  // Per mille of the two-slot table written in this search (from 5.13; 0 before).
  uint32_t engine_hashfull() const;

  // The xboard and console builds' table block: sized to megabytes (1 to
  // kXbHashMaxMegabytes; anything else leaves no table) with a new generation. 1 when a
  // table is present afterwards; 0 in the builds of the other table forms, which have no
  // block.
  int engine_xb_hash_reset(int32_t megabytes);
  // The megabytes of that block (smaller than asked when the size could not be had), 0
  // without one.
  int32_t engine_xb_hash_megabytes() const;
  // The Edwards tables that the evaluation's tablebase step reads before 5.10, looked for
  // in directory (null or empty: the current directory); nothing in the later builds.
  void engine_edwards_init(const char* directory);
  // Their prober as the last init left it (available, path), null from 5.10.
  const tbkit::EdwardsTablebase* engine_edwards_tables() const;
};

extern Engine engine;

// The options' values are stored as the interface gives them; the search bounds them
// only where a value would break it.
// The draw value at `ply` from the side to move's view. The draw score is kept within
// +-20000: beyond it, the draw and the ending terms the evaluation adds to it would read
// as mate scores.
Score draw_value_at(int ply);
// The null-move reduction R (0: no null move), kept within 0 to the ply limit. A larger R
// would take the null move's depth out of what the table's drafts hold; a negative one
// searches the null move deeper than the node itself, again below every further null
// move, so that a search of a few plies would not end.
int null_move_reduction();

// Loads an image into the core's board and position state; the side to move stays with
// the caller (engine_load_position keeps it in the engine).
void load_board_image(const BoardImage& image);
// The key engine_position_key gives once the image is loaded, computed without disturbing
// the loaded position (a search may be running on it).
HashKey board_image_key(const BoardImage& image);

}  // namespace kerbo
