// The plain list add: every entry is written with score 0 and rated after the list is
// complete.
#include "core/build_config.h"
#if !KERBO_SCORED_MOVE_LIST

#include "core/board.h"
#include "core/move_generation.h"
#include "core/move_list_add.h"

namespace kerbo {

void add_move(Square to, Square from, uint32_t flags) {
  MoveListEntry*& c = generator_state.cursor;
  Move move = static_cast<Move>(from) | static_cast<Move>(to) << 6 | flags;
  if (pos.board[from].type == PAWN) {
    const int rank = rank_of(to);
    if (rank == 0 || rank == 7) {
      c[0] = MoveListEntry{0, move | QUEEN << 12};
      c[1] = MoveListEntry{0, move | ROOK << 12};
      c[2] = MoveListEntry{0, move | BISHOP << 12};
      c[3] = MoveListEntry{0, move | KNIGHT << 12};
      c += 4;
      return;
    }
    if (rank == 1 || rank == 6) move |= MOVE_PAWN_SEVENTH;
  }
  *c++ = MoveListEntry{0, move};
}

void list_add(Square to, Square from, uint32_t flags) { add_move(to, from, flags); }

}  // namespace kerbo

#endif  // !KERBO_SCORED_MOVE_LIST
