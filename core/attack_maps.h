// Attack words per square and colour, and the per-ply pairs of maps the search keeps.
#pragma once

#include <cstdint>

#include "core/search_tables.h"

namespace kerbo {

// bits 0-7 attacker count (x-rays included), then 4-bit counts:
// 8-11 kings, 12-15 queens, 16-19 rooks, 20-23 bishops, 24-27 knights, 28-31 pawns.
using AttackWord = uint32_t;
using AttackMap = AttackWord[64];

inline constexpr AttackWord attack_kind_bit[7] = {0, 0x10000000, 0x1000000, 0x100000, 0x10000, 0x1000, 0x100};

extern AttackMap attack_maps[kMaxPly][2];  // per ply, White first
extern int32_t attacks_valid[kMaxPly];

}  // namespace kerbo
