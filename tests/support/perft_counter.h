// Test and benchmark support: loading FEN positions into the core and counting perft leaves the way the
// search walks the tree (generator, make_move, legality tests, unmake_move).
#pragma once

#include <cstdint>
#include <string>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/make_move.h"
#include "core/move_generation.h"
#include "core/search_flags.h"
#include "core/search_tables.h"
#include "support/position_loader.h"

namespace kerbo::test {

using testing::load_fen;

// Whether the move just made by side left its king safe, asked as the evaluation asks it:
// lists of kings and pawns alone hold legal moves only.
inline bool last_move_legal(int side, const MoveListEntry& entry) {
  if (pos.lists.piece_material == 0) return true;
  return side == WHITE ? white_move_was_legal(entry) != 0 : black_move_was_legal(entry) != 0;
}

inline uint64_t perft(int side, int ply, int depth, MoveListEntry* list) {
  ++search_flags.node_count;
  attacks_valid[ply] = 0;
  const int count = generate_moves(list, side, ply);
  uint64_t leaves = 0;
  for (int i = 0; i < count; ++i) {
    make_move(side, ply, &list[i]);
    if (last_move_legal(side, list[i]))
      leaves += depth == 1 ? 1 : perft(1 - side, ply + 1, depth - 1, list + count);
    unmake_move(ply);
  }
  return leaves;
}

inline uint64_t perft_fen(const std::string& fen, int depth) {
  const int side = load_fen(fen);
  return side < 0 ? 0 : perft(side, 0, depth, root_moves);
}

// The generated entry of side's move given as text ("e2e4", "e7e8q"), or null.
inline MoveListEntry* find_move(int side, const char* text, int ply = 0) {
  search_flags.node_count += 1;
  attacks_valid[ply] = 0;
  const int count = generate_moves(root_moves, side, ply);
  const MoveCode code = testing::move_code_of(text);
  for (int i = 0; i < count; ++i)
    if (move_code(root_moves[i].move) == code) return &root_moves[i];
  return nullptr;
}

inline std::string move_text(Move move) { return testing::coordinate_text(move_code(move)); }

}  // namespace kerbo::test
