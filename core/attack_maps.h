// Attack words per square and colour, the per-ply pairs of maps the search keeps, and the
// attack and legality tests that answer without a map.
#pragma once

#include <cstdint>

#include "core/attack_sets.h"
#include "core/build_config.h"
#include "core/search_tables.h"
#include "core/types.h"

namespace kerbo {

// The legality tests below decide from 5.53 on; before, the evaluation asks whether the
// king of the side that has just moved is attacked at all.
inline constexpr bool kHasLegalityTests = build::from(553);

// bits 0-7 attacker count (x-rays included), then 4-bit counts:
// 8-11 kings, 12-15 queens, 16-19 rooks, 20-23 bishops, 24-27 knights, 28-31 pawns.
using AttackWord = uint32_t;
using AttackMap = AttackWord[64];

inline constexpr AttackWord attack_kind_bit[7] = {0, 0x10000000, 0x1000000, 0x100000, 0x10000, 0x1000, 0x100};
inline constexpr AttackWord kAttackCountMask = 0xFF;

inline constexpr int32_t is_slider[7] = {0, 0, 0, 1, 1, 1, 0};  // by PieceType

extern AttackMap attack_maps[kMaxPly][2];  // per ply, White first
extern int32_t attacks_valid[kMaxPly];

// Fills map with the attacks of colour side. Rays pass through the other colour's king, so
// the squares behind it on a checking line count as attacked; on that king's square the
// count is the number of checkers.
void compute_attacks(int side, AttackMap& map);
// The listed men by colour and type (index PieceType) and the squares each colour attacks
// at all.
struct MapSets {
  SquareSet listed[2][8];
  SquareSet attacked[2];
};
// Both colours' maps at once, as compute_attacks gives them, and their sets when asked.
void compute_attack_maps(AttackMap& white, AttackMap& black, MapSets* map_sets = nullptr);

// Whether a pawn, knight, bishop, rook or queen of that colour attacks the square (kings are
// not looked at).
int32_t attacked_by_white(Square square);
int32_t attacked_by_black(Square square);

// Called after the move of entry has been made by that colour: 0 when it left that colour's
// king attacked. Complete only for moves of our generators, which never move a king onto an
// attacked square, never castle through one and answer a check with evasions only.
int32_t white_move_was_legal(const MoveListEntry& entry);
int32_t black_move_was_legal(const MoveListEntry& entry);

}  // namespace kerbo
