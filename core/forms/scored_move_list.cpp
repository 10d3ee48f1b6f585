#include "core/build_config.h"
#if KERBO_SCORED_MOVE_LIST

#include "core/forms/scored_move_list.h"

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/move_generation.h"
#include "core/move_list_add.h"
#include "core/forms/older_ordering.h"

namespace kerbo {

void add_scored_move_553(Square from, Square to, uint32_t flags) {
  GeneratorState& g = generator_state;
  const BoardSquare& mover = pos.board[from];
  const BoardSquare& victim = pos.board[to];
  const int32_t mv = piece_value[mover.type];
  const AttackWord kind = attack_kind_bit[mover.type];
  const AttackWord* own = g.own_map;
  const AttackWord* opp = g.enemy_map;
  const MoveCode code = (flags & 0x7000) | static_cast<MoveCode>(to) << 6 | static_cast<MoveCode>(from);
  const Move move = code | flags;

  int32_t score = ordering_bonus_566(code);
  if (flags & MOVE_CAPTURE) {
    if (victim.type != EMPTY) {
      score += pst[piece_code(victim.type, victim.colour)][to];
      if (to == g.last_to) score += kRecaptureBonus;
    } else {
      score += kEpCaptureBonus;
    }
  }
  // A pawn does not attack the square it pushes to: the side's word less the pawn's kind
  // then wraps round to a large word, which no opponent's word exceeds.
  if (opp[to] != 0) {
    const AttackWord rest = own[to] - kind;  // the other men, and the mover's count
    if (rest == 1)                           // no other man defends the square
      score -= mv >> 1;
    else if (opp[to] > rest - 1)
      score -= mv >> 2;
    else
      score -= mv >> 3;
  }
  // Leaving a square where the mover is attacked and not safely defended (signed words).
  if (opp[from] != 0 && (own[from] == 0 || static_cast<int32_t>(opp[from]) > static_cast<int32_t>(kind + 1)))
    score += mv >> 2;

  if (mover.type == PAWN) {
    const int rank = rank_of(to);
    if (rank == 0 || rank == 7) {
      struct Promotion {
        PieceType piece;
        int32_t bonus;
      };
      static constexpr Promotion kPromotions[4] = {
          {QUEEN, kOlderPromotionBonus}, {ROOK, 0}, {BISHOP, 0}, {KNIGHT, kOlderKnightPromotionBonus}};
      for (const Promotion& p : kPromotions) {
        const Move promoted = move | static_cast<Move>(p.piece) << 12;
        int32_t s = score + p.bonus;
        if constexpr (!kPromotionsShareOneBonus) s += ordering_bonus_566(move_code(promoted));
        *g.cursor++ = MoveListEntry{s, promoted};
      }
      return;
    }
    score += piece_square_gain(mover, from, to);
    *g.cursor++ = MoveListEntry{score, (rank == 1 || rank == 6) ? move | MOVE_PAWN_SEVENTH : move};
    return;
  }
  score += piece_square_gain(mover, from, to);
  *g.cursor++ = MoveListEntry{score, move};
}

void list_add(Square to, Square from, uint32_t flags) { add_scored_move_553(from, to, flags); }

}  // namespace kerbo

#endif  // KERBO_SCORED_MOVE_LIST
