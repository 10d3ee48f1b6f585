/*
 * Holds the one wb_search_status through which the root search tells the game loop and the action
 * hook how far it is and what it has found. A reset comes before each search; progress and results
 * are then written separately.
 */
#include "console/search_status.h"

#include "console/french_notation.h"

namespace kerbo {

WbSearchStatus wb_search_status;

void wb_reset_search_status(WbSearchStatus& status) {
  status.best_depth = 0;
  status.best_score = 0;
  status.best_nodes = 0;
  status.best_move = {};
  status.typed_move = {};
  status.reply_move = 0;
  status.pv_text = "";
  status.current_depth = 0;
  status.research = 0;
  status.move_index = 0;
  status.move_count = 0;
  status.move_text[0] = '\0';
}

void wb_store_best_result(WbSearchStatus& status, int32_t iteration, uint64_t nodes, MoveListEntry move,
                          const PvLine& pv, const char* pv_text) {
  // Compared before best_move is overwritten below.
  const bool new_move = move_code(move.move) != move_code(status.best_move.move);
  status.best_depth = iteration;
  status.best_score = move.score;
  status.best_nodes = nodes;
  status.best_move = move;
  // If the same move returns with a variation of one move, the reply already known is kept; a new
  // best move takes the reply even when it is zero.
  if (new_move || pv.moves[1] != 0) status.reply_move = pv.moves[1];
  // Only the pointer is kept, so the caller's text must outlive its use here.
  status.pv_text = pv_text;
}

void wb_set_current_move_text(WbSearchStatus& status, int32_t iteration, int32_t research, int32_t index,
                              int32_t count, const char* text) {
  status.research = research;
  status.current_depth = iteration;
  status.move_index = index;
  status.move_count = count;
  wb_pad_move_text(text, status.move_text, sizeof status.move_text);
}

}  // namespace kerbo
