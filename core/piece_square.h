// The search's piece-square table: material plus placement, rebuilt for every search root.
#pragma once

#include <cstdint>

namespace kerbo {

extern int32_t pst[16][64];  // by PieceCode and square

}  // namespace kerbo
