// Where the root search of the console builds keeps its progress and its best result, for
// the game loop and the action hook.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

inline constexpr int kWbStatusTextSize = 256;

struct WbSearchStatus {
  int32_t undo_ply = 0;                       // the ply "remove" returns to (set by the game loop)
  int32_t max_depth = 0;                      // iterations of the search
  int32_t depth_cap = 0;                      // ply limit handed to the search
  int32_t max_seconds = 0;                    // the move's maximum (set by the allocation)
  const HashKey* repetition_first = nullptr;  // the game's keys the search tests
  const HashKey* repetition_end = nullptr;
  // Nodes after which a search that has a move to play ends at its next poll; 0 for none.
  // The game loop never sets one: it bounds the work of a caller that drives the loop on
  // arbitrary games, where two plies alone may take minutes.
  uint64_t node_limit = 0;
  int32_t best_depth = 0;  // iteration of the last root result
  Score best_score = 0;
  uint64_t best_nodes = 0;
  MoveListEntry best_move{};   // of the last root result
  MoveListEntry typed_move{};  // the opponent's move typed during the wait
  MoveCode reply_move = 0;     // the expected reply: the variation's second move
  const char* pv_text = "";
  int32_t current_depth = 0;
  int32_t research = 0;  // 0 first search, 1 again after failing high, -1 after failing low
  int32_t move_index = 0;
  int32_t move_count = 0;
  char move_text[kWbStatusTextSize] = {};  // the root move being searched, at least 7 wide
};

extern WbSearchStatus wb_search_status;

// Clears the result and progress fields; the undo ply, the limits and the repetition
// range stay.
void wb_reset_search_status(WbSearchStatus& status);
// A new root result; pv_text is the variation in French, which the caller has built.
void wb_store_best_result(WbSearchStatus& status, int32_t iteration, uint64_t nodes, MoveListEntry move,
                          const PvLine& pv, const char* pv_text);
// The root move about to be searched, with its text in French (text: its notation).
void wb_set_current_move_text(WbSearchStatus& status, int32_t iteration, int32_t research, int32_t index,
                              int32_t count, const char* text);

}  // namespace kerbo
