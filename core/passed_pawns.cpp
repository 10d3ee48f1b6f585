#include "core/passed_pawns.h"

#include <array>
#include <bit>

#include "core/board.h"
#include "core/build_config.h"
#include "core/evaluation.h"
#include "core/move_tables.h"
#include "core/pawn_evaluator.h"
#include "core/forms/older_square_rule.h"

namespace kerbo {

namespace {

using BonusTable = std::array<int32_t, 8>;

// The square-rule bonuses by the pawn's rank index seen from its side, by build: the
// middle-game table (scaled by the stage) and the table once the defender has no piece.
struct UnstoppableBonuses {
  BonusTable middle_game;
  BonusTable pawn_ending;
};
constexpr UnstoppableBonuses kUnstoppableBonuses =
    build::from(513)
        ? UnstoppableBonuses{{0, 16, 24, 36, 44, 60, 100, 0}, {0, 128, 140, 164, 212, 288, 400, 0}}
    : build::from(511)
        ? UnstoppableBonuses{{0, 16, 24, 36, 44, 60, 100, 0}, {0, 240, 260, 280, 300, 320, 400, 0}}
    : build::from(500) ? UnstoppableBonuses{{0, 8, 12, 20, 32, 56, 100, 0}, {0, 40, 52, 76, 128, 228, 352, 0}}
    : build::from(423)
        ? UnstoppableBonuses{{0, 8, 12, 20, 32, 56, 100, 0}, {0, 32, 40, 60, 100, 180, 280, 0}}
        // 4.20 to 4.22, and the first builds
        : UnstoppableBonuses{{0, 12, 18, 30, 48, 84, 150, 0}, {0, 48, 60, 90, 150, 270, 420, 0}};
constexpr BonusTable unstoppable_bonus = kUnstoppableBonuses.middle_game;
constexpr BonusTable unstoppable_bonus_pawn_ending = kUnstoppableBonuses.pawn_ending;

constexpr int32_t abs_value(int32_t v) { return v < 0 ? -v : v; }

// The front man of a file seen from White's side (walking down from the eighth rank),
// or -1 when that man is not a pawn.
Square white_front_pawn(int f) {
  for (Square s = 56 + f; s >= 0; s -= 8) {
    if (pos.board[s].type == EMPTY) continue;
    return pos.board[s].type == PAWN ? s : -1;
  }
  return -1;
}

Square black_front_pawn(int f) {
  for (Square s = f; s < 64; s += 8) {
    if (pos.board[s].type == EMPTY) continue;
    return pos.board[s].type == PAWN ? s : -1;
  }
  return -1;
}

bool has_pieces(Colour c) {
  const uint32_t* count = pos.lists.piece_count;
  const int base = 8 * c;
  return count[base + KNIGHT] + count[base + BISHOP] + count[base + ROOK] + count[base + QUEEN] != 0;
}

// The square-rule term of one passed file: the pawn-ending bonus when always_ending is set
// or the defender has no piece left, else the middle-game bonus scaled by the stage.
int32_t white_unstoppable_term(int f, int side, bool always_ending) {
  const Square p = white_front_pawn(f);
  if (p < 0) return 0;
  const Square bk = static_cast<Square>(pos.lists.piece_list[BLACK][0] & 63);
  if (!white_passer_unstoppable(p, bk, side == BLACK)) return 0;
  const int r = rank_of(p);
  if (always_ending || !has_pieces(BLACK)) return unstoppable_bonus_pawn_ending[r];
  return unstoppable_bonus[r] * eval_stage / 10;
}

int32_t black_unstoppable_term(int f, int side, bool always_ending) {
  const Square p = black_front_pawn(f);
  if (p < 0) return 0;
  const Square wk = static_cast<Square>(pos.lists.piece_list[WHITE][0] & 63);
  if (!black_passer_unstoppable(p, wk, side == WHITE)) return 0;
  const int r = 7 - rank_of(p);
  if (always_ending || !has_pieces(WHITE)) return unstoppable_bonus_pawn_ending[r];
  return unstoppable_bonus[r] * eval_stage / 10;
}

}  // namespace

int32_t eval_pawn_structure(int side) {
  PawnEvaluator& pe = pawn_eval;
  const int32_t v = pe.pawn_hash_probe(eval_stage, side);
  if (v != kPawnHashMiss) return v;
  // The terms add up independently of the order of the pawns, so the pawn sets stand in
  // for a scan of the piece lists.
  for (uint64_t w = pe.white_pawns; w; w &= w - 1) pe.eval_white_pawn(std::countr_zero(w));
  for (uint64_t b = pe.black_pawns; b; b &= b - 1) pe.eval_black_pawn(std::countr_zero(b));
  return pe.pawn_score_finish(eval_stage, side, 1);
}

int32_t white_passer_unstoppable(Square p, Square k, int defender_to_move) {
  if constexpr (kOlderSquareRule) return white_passer_square_rule_519(p, k, defender_to_move);
  const Square z = 56 + file_of(p);
  const int32_t dp = distance[p][z] - (rank_of(p) == 1 ? 1 : 0);
  const int32_t dk = distance[k][z];
  if (!defender_to_move) return dk > dp;
  return dk - 1 > dp && distance[k][p] != 1;
}

int32_t black_passer_unstoppable(Square p, Square k, int defender_to_move) {
  if constexpr (kOlderSquareRule) return black_passer_square_rule_519(p, k, defender_to_move);
  const Square z = file_of(p);
  const int32_t dp = distance[p][z] - (rank_of(p) == 6 ? 1 : 0);
  const int32_t dk = distance[k][z];
  if (!defender_to_move) return dk > dp;
  return dk - 1 > dp && distance[k][p] != 1;
}

int32_t eval_passed_pawns(int side) {
  const PawnEvaluator& pe = pawn_eval;
  const bool outside = kHasOutsidePasser && eval_stage > 8;
  const int32_t weight = eval_stage == 10 ? 8 : 4;
  int32_t mass = 0;
  if (outside) {
    int32_t files = 0;
    int32_t count = 0;
    for (uint64_t all = pe.white_pawns | pe.black_pawns; all; all &= all - 1, ++count)
      files += file_of(std::countr_zero(all));
    mass = count ? (1 + files) / count : 0;
  }
  int32_t sum = 0;
  for (int f = 0; f < 8; ++f) {
    if (pe.passed_files[WHITE] >> f & 1) {
      if (outside) sum += weight * abs_value(mass - f);
      sum += white_unstoppable_term(f, side, false);
    }
  }
  for (int f = 0; f < 8; ++f) {
    if (pe.passed_files[BLACK] >> f & 1) {
      if (outside) sum -= weight * abs_value(mass - f);
      sum -= black_unstoppable_term(f, side, false);
    }
  }
  return side == WHITE ? sum : -sum;
}

int32_t eval_pawn_ending_passers(int side) {
  const PawnEvaluator& pe = pawn_eval;
  int32_t sum = 0;
  for (int f = 0; f < 8; ++f)
    if (pe.passed_files[WHITE] >> f & 1) sum += white_unstoppable_term(f, side, true);
  for (int f = 0; f < 8; ++f)
    if (pe.passed_files[BLACK] >> f & 1) sum -= black_unstoppable_term(f, side, true);
  return side == WHITE ? sum : -sum;
}

}  // namespace kerbo
