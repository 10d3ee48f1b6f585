/*
 * Builds pst for one root: an entry starts as the man's value and collects placement terms that
 * depend on the root's kings, pawns and game stage. preevaluate first counts the men near each
 * square, then visits the 64 squares and adds the terms for both colours. pawn_passage_status
 * feeds the bonus for squares ahead of a pawn and, from 5.10 on, the kings' pull toward pawns as
 * well, which is why the attack maps of ply 0 must be ready. pos.lists.pst_sum is not touched
 * here, so sums made from the former table must be rebuilt before use.
 */
#include "core/pre_evaluation.h"

#include <array>
#include <bit>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/build_config.h"
#include "core/move_tables.h"
#include "core/pawn_evaluator.h"
#include "core/piece_square.h"

namespace kerbo {

namespace {

// From 5.10 a king's pull toward a pawn is weighed by the pawn's free path; before, by the
// pawn masks (a pawn blocked on its file, a pawn an enemy pawn can still stop, a free one).
constexpr bool kKingPullWeighsFreePath = build::from(510);
// The 4.2x builds and the first builds: one king table for both colours that a centre
// term takes over toward the ending, a flat rook table that the stage does not scale, and
// pawn-storm terms without their constant part.
constexpr bool kKingTableSharedByColours = build::before(500);
constexpr bool kFlatRookTable = build::before(500);
constexpr bool kStormWithoutConstant = build::before(500);

using SquareTable = std::array<int32_t, 64>;

// The tables below are written as a board is printed, rank 8 first; entries are read
// by square, a1 first.
constexpr SquareTable from_printed(const SquareTable& printed) {
  SquareTable t{};
  // The xor flips the rank and keeps the file: a1 (0) takes printed entry 56, the first of the
  // last row.
  for (int q = 0; q < 64; ++q) t[q] = printed[q ^ 56];
  return t;
}

constexpr SquareTable king_pst_opening = from_printed({
    -16, -20, -24, -30, -30, -24, -20, -16,  //
    -20, -24, -30, -38, -38, -30, -24, -20,  //
    -22, -30, -38, -45, -45, -38, -30, -22,  //
    -20, -24, -30, -38, -38, -30, -24, -20,  //
    -16, -20, -24, -30, -30, -24, -20, -16,  //
    -12, -16, -20, -24, -24, -20, -16, -12,  //
    -2,  -4,  -8,  -12, -12, -8,  -4,  -2,   //
    -1,  0,   -4,  -10, -10, 0,   0,   -1,
});

// Blended with king_pst_opening by stage: on e1 the two hold 20 and -10, so White's king gets -10
// at s = 0, 5 at s = 5 and 20 at s = 10, before the pawn distance is taken off.
constexpr SquareTable king_pst_ending = from_printed({
    8,  15, 20, 26, 26, 20, 15, 8,   //
    15, 20, 26, 34, 34, 26, 20, 15,  //
    20, 27, 36, 52, 52, 36, 27, 20,  //
    25, 34, 50, 60, 60, 50, 34, 25,  //
    20, 26, 34, 50, 50, 34, 26, 20,  //
    15, 20, 26, 34, 34, 26, 20, 15,  //
    10, 15, 20, 26, 26, 20, 15, 10,  //
    0,  10, 15, 20, 20, 15, 10, 0,
});

// Reads the same from either end of the board, as do knight_pst and bishop_pst, so both colours
// use the same index. An edit that favours one end would need 63 - q for Black.
constexpr SquareTable queen_pst = from_printed({
    0, 0, 0,  2,  2,  0,  0, 0,  //
    0, 0, 4,  6,  6,  4,  0, 0,  //
    0, 4, 8,  14, 14, 8,  4, 0,  //
    0, 6, 14, 20, 20, 14, 6, 0,  //
    0, 6, 14, 20, 20, 14, 6, 0,  //
    0, 4, 8,  14, 14, 8,  4, 0,  //
    0, 0, 4,  6,  6,  4,  0, 0,  //
    0, 0, 0,  2,  2,  0,  0, 0,
});

constexpr SquareTable rook_pst = from_printed({
    10, 10, 10, 10, 10, 10, 10, 10,  //
    10, 11, 12, 12, 12, 12, 11, 10,  //
    0,  0,  2,  3,  3,  2,  0,  0,   //
    0,  0,  2,  3,  3,  2,  0,  0,   //
    0,  0,  2,  3,  3,  2,  0,  0,   //
    0,  0,  2,  3,  3,  2,  0,  0,   //
    0,  0,  2,  3,  3,  2,  0,  0,   //
    0,  0,  2,  3,  3,  2,  0,  0,
});

constexpr SquareTable knight_pst = from_printed({
    0,  4,  8,  10, 10, 8,  4,  0,   //
    4,  8,  16, 20, 20, 16, 8,  4,   //
    8,  16, 24, 28, 28, 24, 16, 8,   //
    10, 20, 28, 32, 32, 28, 20, 10,  //
    10, 20, 28, 32, 32, 28, 20, 10,  //
    8,  16, 24, 28, 28, 24, 16, 8,   //
    4,  8,  16, 20, 20, 16, 8,  4,   //
    0,  4,  8,  10, 10, 8,  4,  0,
});

constexpr SquareTable bishop_pst = from_printed({
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 8, 4, 4, 4, 4, 8, 0,  //
    0, 4, 8, 8, 8, 8, 4, 0,  //
    0, 4, 8, 8, 8, 8, 4, 0,  //
    0, 4, 8, 8, 8, 8, 4, 0,  //
    0, 4, 8, 8, 8, 8, 4, 0,  //
    0, 8, 4, 4, 4, 4, 8, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,
});

constexpr SquareTable pawn_pst = from_printed({
    0,  0,  0,  0,  0,  0,  0,  0,   //
    12, 16, 24, 32, 32, 24, 16, 12,  //
    12, 16, 24, 32, 32, 24, 16, 12,  //
    8,  12, 16, 25, 25, 16, 12, 8,   //
    6,  8,  12, 20, 20, 12, 8,  6,   //
    6,  8,  2,  10, 10, 2,  8,  6,   //
    4,  4,  4,  0,  0,  4,  4,  4,   //
    0,  0,  0,  0,  0,  0,  0,  0,
});

// The king table of kKingTableSharedByColours and the rook table of kFlatRookTable.
constexpr SquareTable king_pst_opening_42 = from_printed({
    0,   0,   -4,  -10, -10, -4,  0,   0,    //
    -4,  -4,  -8,  -12, -12, -8,  -4,  -4,   //
    -12, -16, -20, -20, -20, -20, -16, -12,  //
    -16, -20, -24, -24, -24, -24, -20, -16,  //
    -16, -20, -24, -24, -24, -24, -20, -16,  //
    -12, -16, -20, -20, -20, -20, -16, -12,  //
    -4,  -4,  -8,  -12, -12, -8,  -4,  -4,   //
    0,   0,   -4,  -10, -10, -4,  0,   0,
});

constexpr SquareTable rook_pst_42 = from_printed({
    1, 1, 1, 1, 1, 1, 1, 1,  //
    1, 1, 1, 1, 1, 1, 1, 1,  //
    0, 0, 0, 1, 1, 0, 0, 0,  //
    0, 0, 0, 1, 1, 0, 0, 0,  //
    0, 0, 0, 1, 1, 0, 0, 0,  //
    0, 0, 0, 1, 1, 0, 0, 0,  //
    0, 0, 0, 1, 1, 0, 0, 0,  //
    0, 0, 0, 1, 1, 0, 0, 0,
});

// Steps from the nearest side edge plus steps from the nearest end rank: 0 in a corner, 6 on the
// four centre squares.
constexpr int32_t king_centre_42(Square q) {
  const int f = file_of(q);
  const int r = rank_of(q);
  return (f < 4 ? f : 7 - f) + (r < 4 ? r : 7 - r);
}

constexpr int32_t abs_diff(int a, int b) { return a > b ? a - b : b - a; }

// The weight of a pawn in the king's distance sum: a pawn with a free path pulls hardest.
int32_t pawn_weight(Square p, Colour c) {
  if constexpr (!kKingPullWeighsFreePath) {
    const PawnEvaluator& pe = pawn_eval;
    const uint64_t pawns = pe.white_pawns | pe.black_pawns;
    if (c == WHITE) {
      if (pe.ahead_mask[p] & pawns) return 1;
      return (pe.white_passer_mask[p] & pe.black_pawns) ? 2 : 5;
    }
    if (pe.behind_mask[p] & pawns) return 1;
    return (pe.black_passer_mask[p] & pe.white_pawns) ? 2 : 5;
  } else {
    // Status 0 and 1 weigh the same here; a blocked pawn is not set apart as it is in the branch
    // above.
    return pawn_passage_status(p) == 2 ? 5 : 2;
  }
}

}  // namespace

int32_t manhattan_distance(Square a, Square b) {
  return abs_diff(file_of(a), file_of(b)) + abs_diff(rank_of(a), rank_of(b));
}

int32_t pawn_passage_status(Square s) {
  if (s < 0 || s > 63 || pos.board[s].type != PAWN) return 0;
  const Colour c = pos.board[s].colour;
  // Index 0 is the ply, so the answer holds for the root position only.
  const AttackWord* enemy = attack_maps[0][c == WHITE ? BLACK : WHITE];
  const uint64_t pawns = pawn_eval.white_pawns | pawn_eval.black_pawns;
  int32_t status = 2;
  if (c == WHITE) {
    for (Square u = s + 8; u < 63; u += 8) {
      // A pawn of either colour blocks. The walk goes on after status drops to 1, because a pawn
      // further up must still turn the answer into 0.
      if (pawns & square_bit(u)) return 0;
      if (enemy[u] & 0xF0000000u) status = 1;
    }
  } else {
    for (Square u = s - 8; u > 0; u -= 8) {
      if (pawns & square_bit(u)) return 0;
      if (enemy[u] & 0xF0000000u) status = 1;
    }
  }
  return status;
}

int32_t king_pawn_distance_sum(Square k) {
  int32_t sum = 0;
  for (uint64_t w = pawn_eval.white_pawns; w; w &= w - 1) {
    const Square p = std::countr_zero(w);
    // A pawn one step from promotion aims at the promotion square, since two steps would leave the
    // board. Otherwise a free pawn on e5 aims at e7; a king on e4 is 3 away, which adds 3 * 5 =
    // 15.
    const Square t = rank_of(p) == 6 ? p + 8 : p + 16;
    sum += manhattan_distance(k, t) * pawn_weight(p, WHITE);
  }
  for (uint64_t b = pawn_eval.black_pawns; b; b &= b - 1) {
    const Square p = std::countr_zero(b);
    const Square t = rank_of(p) == 1 ? p - 8 : p - 16;
    sum += manhattan_distance(k, t) * pawn_weight(p, BLACK);
  }
  return sum;
}

void preevaluate() {
  const PieceLists& lists = pos.lists;
  const PawnEvaluator& pe = pawn_eval;
  const Square wk = static_cast<Square>(lists.piece_list[WHITE][0] & 63);
  const Square bk = static_cast<Square>(lists.piece_list[BLACK][0] & 63);
  const int s = game_stage();
  const int es = endgame_stage();
  // s weighs the ending and g the opening; they add up to 10, hence the divisions by 10 below.
  const int g = 10 - s;

  // Every later term is added with +=, so the old root's values must go first.
  for (auto& row : pst)
    for (auto& v : row) v = 0;
  for (PieceType t = PAWN; t <= KING; ++t)
    for (Square q = 0; q < 64; ++q)
      pst[piece_code(t, WHITE)][q] = pst[piece_code(t, BLACK)][q] = piece_value[t];

  const int wkf = file_of(wk);
  const int bkf = file_of(bk);
  // Pawn storms count only before stage 7 and with the kings on opposite wings, one on files a to
  // c and the other on f to h.
  const bool storm = s < 7 && ((wkf <= 2 && bkf >= 5) || (bkf <= 2 && wkf >= 5));
  // On the wing away from the king of that colour.
  const auto away_from = [](int king_file, int f) {
    return (king_file < 4 && f > 4) || (king_file > 3 && f < 3);
  };

  // Men of each colour within two squares, for the knights' closeness to the enemy.
  int32_t near_men[2][64] = {};
  for (Colour c = WHITE; c <= BLACK; ++c) {
    // Capped at the last slot of a 16-man list, so an oversized piece_last cannot read past it.
    const int last = lists.piece_last[c] < 15 ? lists.piece_last[c] : 15;
    for (int i = 0; i <= last; ++i) {
      const Square m = static_cast<Square>(lists.piece_list[c][i] & 63);
      for (Square q = 0; q < 64; ++q)
        if (distance[q][m] <= 2) ++near_men[c][q];
    }
  }

  for (Square q = 0; q < 64; ++q) {
    const int f = file_of(q);
    const int r = rank_of(q);

    pst[piece_code(BISHOP, WHITE)][q] += bishop_pst[q];
    pst[piece_code(BISHOP, BLACK)][q] += bishop_pst[q];

    // Closeness to either king helps a knight: each step away from one of them costs a point.
    const int32_t knight = knight_pst[q] + 10 - distance[q][wk] - distance[q][bk];
    // The integer division makes each enemy man within two squares worth 0 at s = 0, 1 at s = 1
    // and 4 at s = 10.
    pst[piece_code(KNIGHT, WHITE)][q] += knight + (s + 2) / 3 * near_men[BLACK][q];
    pst[piece_code(KNIGHT, BLACK)][q] += knight + (s + 2) / 3 * near_men[WHITE][q];

    pst[piece_code(PAWN, WHITE)][q] += pawn_pst[q];
    // 63 - q turns the board round: a black pawn on e5 (36) reads d4 (27), worth 20, just as a
    // white pawn on e4 does.
    pst[piece_code(PAWN, BLACK)][q] += pawn_pst[63 - q];
    // Judged by the root's pawns: a square with no pawn of that colour in its adjacent_files_mask
    // costs 6, whichever pawn reaches it later.
    if ((pe.adjacent_files_mask[q] & pe.white_pawns) == 0) pst[piece_code(PAWN, WHITE)][q] -= 6;
    if ((pe.adjacent_files_mask[q] & pe.black_pawns) == 0) pst[piece_code(PAWN, BLACK)][q] -= 6;

    // The term is a penalty that shrinks as the pawn advances. With g = 10 and the constant part,
    // White gets -36 - 10 = -46 on rank 2 and -12 - 10 = -22 on rank 6; Black's formula gives the
    // same on ranks 7 and 3.
    if (storm) {
      if (away_from(wkf, f))
        pst[piece_code(PAWN, WHITE)][q] += 6 * (r - 7) * g / 10 - (kStormWithoutConstant ? 0 : g);
      if (away_from(bkf, f))
        pst[piece_code(PAWN, BLACK)][q] +=
            kStormWithoutConstant ? 6 * r * (s - 10) / 10 : -g - 6 * r * g / 10;
    }

    // Raises the squares ahead of the pawn, not its own, so the gain comes from advancing. At s =
    // 10 a free path gives 4, 8, 12 and so on, an attacked one half of that, and at s = 0 there is
    // nothing.
    const int32_t st = pawn_passage_status(q);
    if (st != 0) {
      if (pos.board[q].colour == WHITE) {
        int k = 1;
        for (Square u = q + 8; u < 63; u += 8, ++k) pst[piece_code(PAWN, WHITE)][u] += k * 2 * st * s / 10;
      } else {
        int k = 1;
        for (Square u = q - 8; u > 0; u -= 8, ++k) pst[piece_code(PAWN, BLACK)][u] += k * 2 * st * s / 10;
      }
    }

    // Subtracted for both kings alike, so each is drawn to the pawns of both colours; es scales
    // the pull, and at 0 it vanishes.
    const int32_t distance_term = king_pawn_distance_sum(q) * es / 10;
    if constexpr (kKingTableSharedByColours) {
      const int32_t king = (king_pst_opening_42[q] * g + 6 * king_centre_42(q) * s) / 10;
      pst[piece_code(KING, WHITE)][q] += king - distance_term;
      pst[piece_code(KING, BLACK)][q] += king - distance_term;
    } else {
      pst[piece_code(KING, WHITE)][q] +=
          (king_pst_opening[q] * g + king_pst_ending[q] * s) / 10 - distance_term;
      pst[piece_code(KING, BLACK)][q] +=
          (king_pst_opening[63 - q] * g + king_pst_ending[63 - q] * s) / 10 - distance_term;
    }
    if constexpr (kFlatRookTable) {
      pst[piece_code(ROOK, WHITE)][q] += rook_pst_42[q];
      pst[piece_code(ROOK, BLACK)][q] += rook_pst_42[63 - q];
    } else {
      // The rook table fades out as the ending nears: an entry of 10 gives 5 at g = 5 and 0 at g =
      // 0.
      pst[piece_code(ROOK, WHITE)][q] += rook_pst[q] * g / 10;
      pst[piece_code(ROOK, BLACK)][q] += rook_pst[63 - q] * g / 10;
    }

    // The queen's table works the other way and grows with s, so a central square adds nothing at
    // s = 0 and 20 at s = 10.
    if (s != 0) {
      pst[piece_code(QUEEN, WHITE)][q] += queen_pst[q] * s / 10;
      pst[piece_code(QUEEN, BLACK)][q] += queen_pst[q] * s / 10;
    }
  }
}

}  // namespace kerbo
