/*
 * Runs one search on a game record: it sizes the hash table, loads the record into the core, fills
 * wb_search_root with the legal moves and hands them to search_root. The result comes back through
 * the status, not as a return value.
 */
#include "console/search_record.h"

#include <cstdio>
#include <cstring>

#include "core/engine.h"
#include "io/size_ht_notice.h"
#include "core/move_generation.h"
#include "core/root_search.h"
#include "core/search_flags.h"
#include "core/search_tables.h"
#include "console/game_record.h"
#include "console/poll_action.h"

namespace kerbo {

WbSearchRoot wb_search_root;

// Compares move codes only, so an entry is found whatever its score. The pointer leads into the
// live root list and may show another move once that is reordered.
const MoveListEntry* WbSearchRoot::find(MoveCode code) const {
  for (const MoveListEntry* e = start; e < end; ++e)
    if (move_code(e->move) == code) return e;
  return nullptr;
}

void wb_search_record(const WbPositionRecord& record, WbSearchStatus& status, int32_t megabytes,
                      int32_t book_allowed) {
  engine.engine_xb_hash_reset(megabytes);
  // A SIZE_HT the machine cannot give is said once, with the block searched with instead.
  static bool told = false;
  char notice[96];
  if (!told && size_ht_notice(notice, sizeof notice, megabytes, engine.engine_xb_hash_megabytes(),
                              kXbHashMaxMegabytes)) {
    told = true;
    std::printf("%s\n", notice);
  }
  // Must precede the board copy and the move generation below, which work on the core's position.
  wb_load_position_record(record);
  wb_poll_action(WB_ACTION_RESTART_CLOCK);

  WbSearchRoot& root = wb_search_root;
  root.side = record.side_to_move & 1;
  std::memcpy(root.board, pos.board, sizeof root.board);
  root.start = root_moves;
  root.end = root_moves + generate_legal_moves(root_moves, root.side, 0);
  root.book_allowed = book_allowed;
  root.nodes = 0;

  // Clears old results but keeps the repetition range and depth_cap, which the search_root call
  // reads.
  wb_reset_search_status(status);
  search_flags.stop_flag = 0;
  search_root(root.side, root.start, root.end, status.repetition_first, status.repetition_end,
              status.depth_cap);
}

}  // namespace kerbo
