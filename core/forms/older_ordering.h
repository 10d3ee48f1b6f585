// The move-ordering scores of the builds before 5.75: small bonuses for the hash move,
// the killers and the ply's last best move on top of material, safety and piece-square
// terms, then a history bonus over the whole list from a table by side, origin and target.
#pragma once

#include <cstdint>

#include "core/build_config.h"
#include "core/piece_square.h"
#include "core/types.h"

namespace kerbo {

inline constexpr int32_t kOlderHashMoveBonus = 10000;
inline constexpr int32_t kOlderKiller1Bonus = 650;
inline constexpr int32_t kOlderKiller2Bonus = 400;
inline constexpr int32_t kOlderBestAtPlyBonus = 50;
// Taking back on the square of the previous ply's move; the builds before 4.27 valued it
// higher.
inline constexpr int32_t kRecaptureBonus = build::from(427) ? 700 : 900;
// A capture onto an empty square is an e.p. capture.
inline constexpr int32_t kEpCaptureBonus = 200;
// A promotion to queen, rook or bishop is rated by the queen's gain over the pawn.
inline constexpr int32_t kOlderPromotionBonus = 940;
inline constexpr int32_t kOlderKnightPromotionBonus = 230;
inline constexpr int32_t kPawnToSeventhBonus = 100;

// The history table of these builds, by side, origin and target; cleared at every search
// start. An entry grows by the square of the remaining depth and never passes the cap.
extern int32_t history[2][64][64];
inline constexpr int32_t kHistoryCap = 0x100000;
// Largest history bonus; the list's best entry gets all of it.
inline constexpr int32_t kHistoryBonusRange = 128;

// What the man gains in the search's piece-square table by going from `from` to `to`.
inline int32_t piece_square_gain(const BoardSquare& man, Square from, Square to) {
  const PieceCode code = piece_code(man.type, man.colour);
  return pst[code][to] - pst[code][from];
}

// 10000 for the hash move, else 650 / 400 / 50 for the ply's first killer, second killer
// and last best move (as GeneratorState holds them), else 0. code is a MoveCode with its
// promotion bits.
int32_t ordering_bonus_566(MoveCode code);

// Rates an entry of a full list in place (GeneratorState and hash_move set for the list,
// the attack maps of the ply current): the bonus, the captured man, what the exchange on
// the target square and on the origin square gives, and the piece-square gain.
void score_move_566(MoveListEntry* entry);

// Clears the history table; done with the other search tables at every search start.
void history_clear();
// The node search's update for the node's best move (any kind, captures too): while
// ply < depth the entry of side, origin and target grows by (depth - ply)^2, capped.
void history_record_best(int side, Move best, int depth, int ply);
// After a full list is scored: every entry, captures included, gains its history scaled
// to 0..128 against the largest history of the list. A list without history keeps its
// scores.
void add_history_bonus(MoveListEntry* list, const MoveListEntry* end, int side);

}  // namespace kerbo
