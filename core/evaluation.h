// The static evaluation: the score of the current position for the side to move,
// with a status that tells the search whether that score is final.
#pragma once

#include <cstdint>

#include "core/build_config.h"
#include "core/search_tables.h"
#include "core/types.h"

namespace kerbo {

// How the evaluation differs by build (the statuses, the legality step and the rules of the
// older builds; core/passed_pawns.h, core/piece_terms.h and core/pawn_evaluator.h hold the
// differences of their terms, core/forms/tablebase_block.h and core/forms/wrong_bishop.h
// the tablebase step before 5.10 and the first builds' wrong-bishop rule).
// From 5.53 an illegal last move and the leaf of a mate search have statuses of their own;
// before, 1 is every final score and 2 a draw or a mate-search leaf.
inline constexpr bool kFiveEvalStatuses = build::from(553);
// From 5.60 the tables are probed only near the root or inside the full-width search;
// before, at every ply.
inline constexpr bool kTablebaseNearRootOnly = build::from(560);
// From 5.21 positions with kings and pawns only have a path of their own.
inline constexpr bool kHasPawnEndingPath = build::from(521);
// Rook and a minor piece against a rook: from 5.21 less 100 or 50 and then halving, in
// 5.10 to 5.19 a fixed 250 or 200, in the 5.0x builds nothing.
inline constexpr bool kHasRookMinorRule = build::from(510);
inline constexpr bool kRookMinorRuleHalves = build::from(521);
// From 5.00 the minor-piece endings and the side that cannot win (steps after the piece
// terms); before, a side whose only man is a knight loses 250, a bishop 200, in the sum.
inline constexpr bool kHasMinorEndingRules = build::from(500);
// The first builds know no draw score: their draw value is always 0.
inline constexpr bool kDrawValueAlwaysZero = build::kIsEarly;
// The first builds: a bare king against a lead of at most 350 (the difference of the
// piece-square sums) is a final 0.
inline constexpr bool kBareKingHoldsSmallLead = build::kIsEarly;

// Second result of evaluate.
enum EvalStatus : int32_t {
  EVAL_GO_ON = 0,
  EVAL_TABLEBASE = 1,
  EVAL_DRAW = 2,
  // The last move left the mover's king attacked; the score is 30000.
  EVAL_ILLEGAL = kFiveEvalStatuses ? 3 : 1,
  // Horizon of a mate search; the score is material only.
  EVAL_MATE_LEAF = kFiveEvalStatuses ? 4 : 2,
  // Neither side can win (and, in the first builds, a bare king against a small lead).
  EVAL_NEITHER_CAN_WIN = kFiveEvalStatuses ? 2 : 1,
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
// flag is read and, without pieces on the board or before 5.60, set); status receives an
// EvalStatus.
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
