/*
 * Rates the moves of a list so that the likeliest can be tried first. Each entry gets a score from
 * the remembered moves, the material at stake and the piece-square gain, and a second pass over
 * the list then adds the history bonus. That order matters, because the first step overwrites the
 * score while the second adds to it. The node search feeds its best moves back into the history
 * table, so earlier results steer later lists.
 */
#include "core/build_config.h"
#if KERBO_OLDER_ORDERING

#include "core/forms/older_ordering.h"

#include <algorithm>
#include <cstring>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/move_generation.h"
#include "core/move_ordering.h"
#include "core/search_tables.h"

namespace kerbo {

// The moving man is not part of the index, so different men going between the same two squares
// share an entry.
int32_t history[2][64][64];

// The first match wins and bonuses do not add up: a hash move that is also a killer gets 10000,
// not 10650.
int32_t ordering_bonus_566(MoveCode code) {
  const GeneratorState& g = generator_state;
  if (code == hash_move) return kOlderHashMoveBonus;
  if (code == g.ctx_killer1) return kOlderKiller1Bonus;
  if (code == g.ctx_killer2) return kOlderKiller2Bonus;
  if (code == g.ctx_best) return kOlderBestAtPlyBonus;
  return 0;
}

void score_move_566(MoveListEntry* entry) {
  const GeneratorState& g = generator_state;
  const Move move = entry->move;
  const Square from = move_from(move);
  const Square to = move_to(move);
  const BoardSquare& mover = pos.board[from];
  const BoardSquare& victim = pos.board[to];
  const int32_t mv = piece_value[mover.type];
  const bool capture = (move & MOVE_CAPTURE) != 0;

  int32_t score = ordering_bonus_566(move_code(move));
  if (capture) {
    if (victim.type != EMPTY) {
      score += pst[piece_code(victim.type, victim.colour)][to] / 2;
      // Tested only when a man stands on the target, so an e.p. capture never gets this bonus.
      if (to == g.last_to) score += kRecaptureBonus;
    } else {
      score += kEpCaptureBonus;
    }
  }
  // What the opponent wins on the target square once the move is made.
  if (mover.type == PAWN && !capture)
    score -= static_exchange(0, piece_value[PAWN], g.enemy_map[to], g.own_map[to]);
  else
    score -= static_exchange(-piece_value[victim.type], mv, g.enemy_map[to],
                             g.own_map[to] - attack_kind_bit[mover.type] - 1);
  // Half of what the opponent could win by taking the mover where it stands.
  score += static_exchange(0, mv, g.enemy_map[from], g.own_map[from]) / 2;

  if (mover.type == PAWN && move_promotion(move) != EMPTY) {
    // The knight gets nothing; no piece-square term for a promotion.
    if ((move & kStrongPromotionBits) != 0) score += kOlderPromotionBonus;
  } else {
    score += piece_square_gain(mover, from, to);
    // No colour test is needed, since a pawn never moves onto its own second rank.
    if (mover.type == PAWN && (rank_of(to) == 1 || rank_of(to) == 6)) score += kPawnToSeventhBonus;
  }
  entry->score = score;
}

void history_clear() { std::memset(history, 0, sizeof history); }

void history_record_best(int side, Move best, int depth, int ply) {
  // Keeps the difference positive; squaring a negative one would reward nodes beyond the depth.
  if (ply >= depth) return;
  const int32_t remaining = depth - ply;
  int32_t& entry = history[side][move_from(best)][move_to(best)];
  // At depth 9 and ply 3 the entry grows by 36.
  entry = std::min(entry + remaining * remaining, kHistoryCap);
}

void add_history_bonus(MoveListEntry* list, const MoveListEntry* end, int side) {
  const auto& table = history[side];
  int64_t max = 0;
  for (const MoveListEntry* e = list; e < end; ++e) {
    const int32_t h = table[move_from(e->move)][move_to(e->move)];
    if (h > max) max = h;
  }
  // Also avoids dividing by zero below.
  if (max <= 0) return;
  for (MoveListEntry* e = list; e < end; ++e) {
    const int64_t h = table[move_from(e->move)][move_to(e->move)];
    // With a largest history of 400, an entry of 100 gains 32.
    e->score += static_cast<int32_t>(h * kHistoryBonusRange / max);
  }
}

}  // namespace kerbo

#endif  // KERBO_OLDER_ORDERING
