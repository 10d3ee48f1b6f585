// The static evaluation: the score of the current position for the side to move,
// with a status that tells the search whether that score is final.
#pragma once

#include <cstdint>

#include "core/search_tables.h"
#include "core/types.h"

namespace kerbo {

// Second result of evaluate.
enum EvalStatus : int32_t {
  EVAL_GO_ON = 0,
  EVAL_TABLEBASE = 1,
  EVAL_DRAW = 2,
  EVAL_ILLEGAL = 3,    // the last move left the mover's king attacked; the score is 30000
  EVAL_MATE_LEAF = 4,  // horizon of a mate search; the score is material only
};

// The piece terms last computed (or carried) at each ply, from that ply's side to move.
// One more than the search's plies so that a node at the deepest ply still has a slot.
extern int32_t piece_terms[kMaxPly + 1];
// Game stage of the position being evaluated (0 opening .. 10 ending); valid during one
// evaluate call and read by the terms it calls.
extern int32_t eval_stage;

// Centralisation of a bare king: 0 in the corners, 36 in the centre.
inline constexpr int32_t lone_king_centre[64] = {
    0,  6,  12, 18, 18, 12, 6,  0,   //
    6,  12, 18, 24, 24, 18, 12, 6,   //
    12, 18, 24, 30, 30, 24, 18, 12,  //
    18, 24, 30, 36, 36, 30, 24, 18,  //
    18, 24, 30, 36, 36, 30, 24, 18,  //
    12, 18, 24, 30, 30, 24, 18, 12,  //
    6,  12, 18, 24, 24, 18, 12, 6,   //
    0,  6,  12, 18, 18, 12, 6,  0,
};

// Score from side's view. bound: the node's search bound; depth: its depth target as an
// absolute ply; ply: distance from the root; previous: the move that led here (its check
// flag is read and, without pieces on the board, set); status receives an EvalStatus.
Score evaluate(int side, Score bound, int depth, int ply, MoveListEntry& previous, int32_t& status);

// 1 when neither side can mate by material alone, or the fifty-move count has run out.
int32_t is_material_draw();
// A position where colour lone has only its king and the other side no pawn.
Score eval_lone_king(int lone, int side);
// Square colour (1 dark) of the first bishop in a piece list of `last` used slots;
// 0 when the list holds none.
int32_t bishop_square_colour(const uint32_t* list, int32_t last);

// Endgame rules of evaluate, each on the score e of the side to move (w: seen from White).
// Rook and one minor piece against a rook: the extra piece is worth little.
int32_t rook_and_minor_against_rook(int32_t w);
// One minor piece each and equal heavy pieces: pawns on the bishops' squares, and
// opposite-coloured bishops pulled toward the draw value.
int32_t minor_piece_ending(int side, int32_t e, Score draw);
// Colour c has too little left to win (with little material on the board).
bool cannot_win(int c);

}  // namespace kerbo
