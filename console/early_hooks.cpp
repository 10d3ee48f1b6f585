// The core's hooks in the console builds: every report and poll of the search becomes an
// action of wb_poll_action.
#include "core/hooks.h"

#include "core/board.h"
#include "console/three_file_book.h"
#include "console/french_pv_text.h"
#include "console/poll_action.h"
#include "console/search_record.h"
#include "console/search_status.h"
#include "io/send_line.h"

namespace kerbo {

namespace {

// Shared by the first search of a root move, which passes 0 as research, and by its re-searches,
// which pass their state. A code that is not in the root list still reports its progress, with an
// empty text. The poll's answer goes back to the search unchanged.
int32_t root_move_progress(MoveCode code, int32_t index, int32_t count, int32_t research) {
  const WbSearchRoot& root = wb_search_root;
  const MoveListEntry* entry = root.find(code);
  const char* text = entry != nullptr ? wb_root_move_text(root.start, root.count(), entry->move) : "";
  wb_set_current_move_text(wb_search_status, wb_search_status.current_depth, research, index, count, text);
  return wb_poll_action(WB_ACTION_TIME_CHECK);
}

// The variation's text, whether the search reports with its root move made or not.
const char* variation_text(const PvLine& pv) {
  const WbSearchRoot& root = wb_search_root;
  // The from square tells the two cases apart: once e2e4 is made, e2 no longer holds a man of
  // root.side, while at the root it still does. In the first case the line can be played from ply
  // 0, in the second only from ply 1 on.
  if (pos.board[move_from(pv.moves[0])].colour == root.side) return wb_build_pv_text(pv.moves, root.side);
  return wb_build_pv_text_after_root_move(root.board, root.start, root.count(), pv.moves, root.side);
}

}  // namespace

// Kept for on_root_result, which is given no node count of its own.
void report_nodes(uint64_t node_count) { wb_search_root.nodes = node_count; }

int on_iteration_start(int32_t depth) {
  wb_search_status.current_depth = depth;
  // With max_depth 5, depth 5 still runs and depth 6 gives 1. current_depth has by then already
  // taken the refused depth.
  return depth > wb_search_status.max_depth ? 1 : 0;
}

int on_root_move(MoveCode move, int32_t index, int32_t count) {
  return root_move_progress(move, index, count, 0);
}

int on_root_research(MoveCode move, int32_t index, int32_t count, int32_t state) {
  return root_move_progress(move, index, count, state);
}

int on_root_result(Score score, int32_t, const PvLine& pv) {
  const MoveListEntry* entry = wb_search_root.find(pv.moves[0]);
  // A line whose first move is not in the root list is passed over: nothing is stored and no poll
  // is made.
  if (entry == nullptr) return 0;
  // The variation carries only move codes, so the full move with its flags comes from the list
  // entry, paired with the new score.
  wb_store_best_result(wb_search_status, wb_search_status.current_depth, wb_search_root.nodes,
                       MoveListEntry{score, entry->move}, pv, variation_text(pv));
  return wb_poll_action(WB_ACTION_ROOT_RESULT);
}

int on_multipv_result(Score, int32_t, const PvLine&) { return 0; }
int is_infinite() { return 0; }
void set_easy_move(MoveCode) {}

int search_poll(uint64_t node_count) {
  // The node limit ends a search only once it has a move to play: the game loop is always
  // given one.
  const WbSearchStatus& status = wb_search_status;
  const Move best = status.best_move.move;
  // A node_limit of 0 means no limit. Equal from and to squares mark a best move that has not been
  // set yet, and the search then goes on past its limit.
  if (status.node_limit != 0 && node_count >= status.node_limit && move_from(best) != move_to(best)) return 1;
  return wb_poll_action(WB_ACTION_CLOCK_INPUT) != 0 ? 1 : 0;
}
int cpu_within_limit() { return 1; }
void ticker_restart() {}

const MoveListEntry* root_book_move(MoveListEntry* start, MoveListEntry* end, int side) {
  if (wb_search_root.book_allowed == 0 || wb_book_set == nullptr) return nullptr;
  // Starts as an empty move with equal squares, which is also how the test below recognises that
  // there is nothing to play.
  MoveListEntry chosen{};
  wb_book_set->wb_choose_book_move(chosen, start, end, side);
  if (move_from(chosen.move) == move_to(chosen.move)) return nullptr;
  for (const MoveListEntry* e = start; e < end; ++e) {
    // Matches by code and returns the caller's own entry, so its flags are those of the generated
    // list; a book move missing from the list gives null. best_move is set as well, because
    // engine_move in the game loop reads its move from there.
    if (move_code(e->move) != move_code(chosen.move)) continue;
    wb_search_status.best_move = *e;
    return e;
  }
  return nullptr;
}

int on_drawn_root() { return wb_poll_action(WB_ACTION_DRAWN_ROOT); }
int on_search_done() { return wb_poll_action(WB_ACTION_SEARCH_DONE); }

void send_log_line(const char*) {}
void send_diagnostic_line(const char* text) { send_line(text); }

}  // namespace kerbo
