// Thinking: the root list, the easy-move candidate, the ply limit and the root search.
#include <algorithm>

#include "core/board.h"
#include "core/engine.h"
#include "core/engine_think.h"
#include "core/move_generation.h"
#include "core/root_search.h"
#include "core/search_flags.h"
#include "core/hooks.h"
#include "core/search_tables.h"
#include "core/forms/single_slot_table.h"

namespace kerbo {

namespace {

constexpr int32_t kEasyMoveMargin = 200;

}  // namespace

MoveCode easy_move_candidate(const MoveListEntry* start, const MoveListEntry* end) {
  int32_t running_max = -kInfinity;
  const MoveListEntry* candidate = nullptr;
  for (const MoveListEntry* e = start; e < end; ++e) {
    const int32_t s = e->score;
    if (s > running_max + kEasyMoveMargin)
      candidate = e;
    else if (s > running_max - kEasyMoveMargin)
      candidate = nullptr;
    running_max = std::max(running_max, s);
  }
  return candidate ? move_code(candidate->move) : 0;
}

int mate_search_ply_limit(Score mate_reference) {
  if (mate_reference <= kWinningMate) return kNormalMaxPly;
  // A limit beyond the tables' plies, or below one ply, searches nothing sensible.
  return std::clamp(kMateBase - 2 - mate_reference, 1, kMaxPly);
}

void Engine::engine_think(const HashKey* history_start, Score mate_reference, int multipv) {
  const int side = static_cast<int>(side_to_move);
  prepare_search(side);
  // The fifty-move window of the game, the current position's key included.
  const HashKey* history_end = history_start ? history_start + pos.fifty + 1 : nullptr;
  const int count = generate_legal_moves(root_moves, side, 0);
  MoveListEntry* const start = root_moves;
  MoveListEntry* const end = root_moves + count;
  set_easy_move(easy_move_candidate(start, end));
  search_flags.max_ply = mate_search_ply_limit(mate_reference);
  if constexpr (kMateReferenceAgesTable) {
    if (mate_reference > kWinningMate || mate_reference < -kWinningMate) single_slot_table.hash_new_age_512();
  }
  if (!kHasMultiPv || multipv == 0)
    search_root(side, start, end, history_start, history_end, search_flags.max_ply);
  else
    search_root_multipv(side, start, end, history_start, history_end, multipv);
}

}  // namespace kerbo
