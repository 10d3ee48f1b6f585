// The core's outward calls as the xboard front end answers them: the search control's
// reports and poll, the book step and the log.
#include "core/board.h"
#include "core/hooks.h"
#include "core/make_move.h"
#include "io/send_line.h"
#include "xboard/log_file.h"
#include "io/position_book.h"
#include "xboard/position_object.h"
#include "xboard/search_control.h"

namespace kerbo {

namespace {

// The core's bound kinds (0 exact, 1 lower, 2 upper) as the search control keeps them.
int32_t failed_to(int32_t bound_kind) {
  if (bound_kind == 1) return 1;
  if (bound_kind == 2) return -1;
  return 0;
}

}  // namespace

void report_nodes(uint64_t node_count) { xb_control.nodes = static_cast<uint32_t>(node_count); }

int on_iteration_start(int32_t depth) { return xb_on_iteration_start(depth); }

int on_root_move(MoveCode move, int32_t index, int32_t) { return xb_on_root_move(move, index); }

int on_root_result(Score score, int32_t bound, const PvLine& pv) {
  return xb_on_root_result(score, failed_to(bound), pv.moves);
}

int on_multipv_result(Score, int32_t, const PvLine&) { return 0; }

int is_infinite() { return 0; }

void set_easy_move(MoveCode) {}

int search_poll(uint64_t node_count) { return xb_poll_from_search(static_cast<uint32_t>(node_count)); }

int cpu_within_limit() { return 1; }

void ticker_restart() {}

const MoveListEntry* root_book_move(MoveListEntry* start, MoveListEntry* end, int side) {
  if (!xb_book_allowed) return nullptr;
  const BookKeyPosition position{pos.board, pos.castle_rights, pos.ep_square};
  const MoveListEntry* chosen = xb_book().xb_book_step(start, end, side, position, {make_move, unmake_move});
  if (chosen != nullptr) xb_set_best_move(move_code(chosen->move));
  return chosen;
}

int on_drawn_root() { return xb_skip_drawn_root(); }

int on_search_done() { return xb_on_search_done(); }

int on_root_research(MoveCode, int32_t, int32_t, int32_t) { return 0; }

void send_log_line(const char* text) { xb_log_line(text); }

void send_diagnostic_line(const char* text) { send_line(text); }

}  // namespace kerbo
