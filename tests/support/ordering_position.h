// Set-up for the older ordering tests: a FEN loaded into the core, and the generator's
// record made ready for the full list of the side to move at ply 1, as the node search
// has it, with the ply's hash move, killers, best move and the previous move chosen.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/move_generation.h"
#include "core/piece_square.h"
#include "core/search_tables.h"
#include "support/eval_position.h"

namespace kerbo::testing {

// "e2e4", "b7b8q": the MoveCode with its promotion bits.
inline MoveCode code_of(const char* text) {
  PieceType promotion = EMPTY;
  if (std::strlen(text) > 4)
    promotion = text[4] == 'q' ? QUEEN : text[4] == 'r' ? ROOK : text[4] == 'b' ? BISHOP : KNIGHT;
  return make_move_word(square_of(text), square_of(text + 2), promotion);
}

struct PlyContext {
  const char* hash = nullptr;
  const char* killer1 = nullptr;
  const char* killer2 = nullptr;
  const char* best = nullptr;
  const char* previous = nullptr;  // the move that led to the position
};

inline MoveCode code_or_none(const char* text) { return text ? code_of(text) : 0; }

// Room for one generated list; the tests write their own entries behind it.
inline MoveListEntry list_room[2 * kMaxGeneratedMoves];
inline int list_count = 0;

// Loads the position, sets the ply's tables, and has the generator write the side's list
// at ply 1 (which also points GeneratorState at the ply's fresh attack maps). Gives the
// side to move.
inline int ready_list(const char* fen, const PlyContext& context = {}, Square ep_square = 0) {
  const int side = load_fen(fen);
  pos.ep_square = ep_square;
  hash_move = code_or_none(context.hash);
  killer1[1] = code_or_none(context.killer1);
  killer2[1] = code_or_none(context.killer2);
  best_at_ply[1] = code_or_none(context.best);
  path_move[0] = code_or_none(context.previous);
  attacks_valid[1] = 0;
  list_count = generate_moves(list_room, side, 1, list_room + kMaxGeneratedMoves);
  return side;
}

// The generated entry of the move, or null (with a failure) when it was not generated.
inline MoveListEntry* entry_of(const char* text) {
  const MoveCode wanted = code_of(text);
  for (int i = 0; i < list_count; ++i)
    if (move_code(list_room[i].move) == wanted) return &list_room[i];
  ADD_FAILURE() << text << " not generated";
  return nullptr;
}

// The gain of the man on from in the search's piece-square table.
inline int32_t pst_gain(const char* text) {
  const MoveCode code = code_of(text);
  const BoardSquare& man = pos.board[move_from(code)];
  return pst[piece_code(man.type, man.colour)][move_to(code)] -
         pst[piece_code(man.type, man.colour)][move_from(code)];
}

}  // namespace kerbo::testing
