// Square colours: a1 and h8 are dark, h1 and a8 light.
#pragma once

#include "core/types.h"

namespace kerbo {

// 1 when file and rank have the same parity, else 0.
constexpr int xb_is_dark_square(Square square) { return ((file_of(square) ^ rank_of(square)) & 1) == 0; }

}  // namespace kerbo
