// The facade through which a front end drives the engine core.
#pragma once

#include <cstdint>

#include "core/board_image.h"
#include "core/build_config.h"
#include "core/types.h"

namespace kerbo {

// The table the facade sizes and clears: two-slot buckets from 5.13, single slots in 5.10
// to 5.12; the xboard and console builds size their table block through their front end,
// so the facade's table operations do nothing there.
enum class EngineTable { two_slot, single_slot, front_end };
inline constexpr EngineTable kEngineTable = build::from(513)   ? EngineTable::two_slot
                                            : build::from(510) ? EngineTable::single_slot
                                                               : EngineTable::front_end;
// From 5.13 engine_think takes a MultiPV count; 5.10 to 5.12 search one line.
inline constexpr bool kHasMultiPv = build::from(513);
// In 5.10 to 5.12 a reference score beyond the mate band (the score of two plies back, or
// a mate reference) advances the table's age once more before the search.
inline constexpr bool kMateReferenceAgesTable = build::from(510) && build::before(513);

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
  int engine_set_hash_size(int32_t kilobytes);
  void engine_clear_hash();
  void engine_stop();
  void engine_clear_stop();
  uint64_t engine_node_count() const;
  // Per mille of the two-slot table written in this search (from 5.13; 0 before).
  uint32_t engine_hashfull() const;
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
