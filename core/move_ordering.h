// Move-ordering scores, the static exchange, and the short move lists of the
// quiescence search and of the mate-threat test.
#pragma once

#include <cstdint>

#include "core/attack_maps.h"
#include "core/build_config.h"
#include "core/move_generation.h"
#include "core/types.h"

namespace kerbo {

// Score bands of a full move list, from the top. The offset 2^30 keeps every
// hash, capture, promotion and killer score above every history score.
inline constexpr int32_t kScoreHashMove = 0x4000752F;
inline constexpr int32_t kScoreQuietPromotion = 0x40006553;
inline constexpr int32_t kScoreGoodCapture = 0x400061A7;  // + exchange value
inline constexpr int32_t kScoreKiller1 = 0x400055EF;
inline constexpr int32_t kScoreKiller2 = 0x40005207;
inline constexpr int32_t kScoreBestAtPly = 0x40004E1F;
inline constexpr int32_t kScoreBadCapture = 0x40003A97;  // + exchange value
inline constexpr int32_t kGoodCaptureFloor = -20;        // exchange values from here on are good

// Promotion bits that count as a real promotion (queen, rook, bishop; not knight).
inline constexpr uint32_t kStrongPromotionBits = 0x5000;

// Writes the ordering score of one entry of a full list (the generator's
// GeneratorState and hash_move must be set for the list).
void score_move(MoveListEntry* entry);

// The material result, for the side to move, of the exchange on one square.
int32_t static_exchange(int32_t balance, int32_t on_square, AttackWord mine, AttackWord theirs);

// Appends one entry of a quiescence list; flags are Move flag bits
// (0x10000 capture, 0x5000 queen promotion, or both).
void add_capture(uint32_t flags, Square to, Square from);

// Before 5.10 the quiescence list holds the quiet checks at every node whose side to move
// is not in check, whatever the caller asks.
inline constexpr bool kQuietChecksAtEveryQuiescenceNode = build::before(510);

// The quiescence list of `side` at `list`: captures, queen promotions and,
// with `with_checks`, safe quiet checks. Gives the number of entries.
// Like the generators, no entry is written at or past `end`.
int gen_quiescence_moves(MoveListEntry* list, int side, int ply, int with_checks,
                         const MoveListEntry* end = kMoveAreaEnd);

// The safe checking moves of `side` for the mate-threat test.
int gen_checks(MoveListEntry* list, int side, int ply, const MoveListEntry* end = kMoveAreaEnd);

// Square of a man of `side` and type `type` that reaches `square`; the square
// itself when none does.
Square multitosq(int side, Square square, PieceType type);
Square rook_to_square(int side, Square square);
Square knight_to_square(int side, Square square);

// Adds `bonus` to every entry from `list_start` to the cursor whose target is
// `square` and whose mover has type `type`.
void bonus_moves_to_square(PieceType type, Square square, int32_t bonus, MoveListEntry* list_start);

}  // namespace kerbo
