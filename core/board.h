// The engine's one position: board, rights, keys and piece lists.
// The side to move is never stored here; every operation takes it.
#pragma once

#include "core/types.h"

namespace kerbo {

using Board = BoardSquare[64];

struct PieceLists {
  uint32_t piece_list[2][16];  // squares per colour; slot 0 is the king
  int32_t piece_last[2];       // last used slot per colour
  uint32_t piece_count[16];    // men per PieceCode, kings included
  int32_t piece_material;      // knights, bishops, rooks, queens of both sides
  int32_t pst_sum[2];          // piece-square sums per colour
};

struct PositionState {
  Board board;
  uint32_t castle_rights;
  Square ep_square;  // 0 = none
  int32_t fifty;
  int32_t has_castled[2];
  HashKey hash_key;
  PieceLists lists;
  uint64_t men[2];  // the squares of each colour's men on the board
};

extern PositionState pos;

inline constexpr int32_t piece_value[7] = {0, 100, 330, 350, 520, 1040, 1200};

// Full key of the board, rights and e.p. square; bit 0 is replaced by side.
HashKey compute_key(int side);
// The squares of each colour's men as the board holds them, and pos.men set to them.
void men_on_board(uint64_t men[2]);
void set_men_from_board();
// Rebuilds the piece lists, counts, material, the men's squares and the pawn sets from the
// board.
void setup_piece_lists();
void compute_pst_sums();
// Makes the loaded position ready for a search by side.
void prepare_search(int side);
// The older builds' recompute after a position is loaded or a move played (their position
// objects and records): lists, pawn sets, the attack maps of ply 0, the piece-square sums
// of the tables in force, the search tables and the key; no pre-evaluation.
void xb_recompute_state(int side);
int game_stage();     // 0 (full material) to 10
int endgame_stage();  // 0 to 10

}  // namespace kerbo
