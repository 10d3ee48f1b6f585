#include "core/attack_maps.h"
#include "core/board.h"
#include "core/engine.h"
#include "core/move_generation.h"

namespace kerbo {

// out_moves needs room for kMaxGeneratedMoves codes and the closing 0.
int Engine::engine_legal_moves(uint32_t* out_moves, uint32_t* out_check) {
  const int side = static_cast<int>(side_to_move & 1);
  prepare_search(side);
  // Read before the legal list is built: its tests leave the ply's maps describing the
  // position after the last move tried.
  *out_check = attack_maps[0][1 - side][pos.lists.piece_list[side][0]];
  MoveListEntry list[kMaxGeneratedMoves];
  const int count = generate_legal_moves(list, side, 0, list + kMaxGeneratedMoves);
  for (int i = 0; i < count; ++i) out_moves[i] = move_code(list[i].move);
  out_moves[count] = 0;
  return count;
}

}  // namespace kerbo
