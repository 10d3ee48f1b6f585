// The child-position test of the builds before 5.10, for the position just reached by a
// move in the search: a repetition, else the transposition table.
#pragma once

#include <cstdint>

namespace kerbo {

// 0 for a repetition (in the search path or, while the reversible run reaches past the
// root, among the game's keys), the stored value on a table hit, else 30000. The caller
// negates it, so 30000 stands for no cutoff.
int32_t xb_probe_with_repetition(int32_t ply, int32_t depth, int32_t bound);

}  // namespace kerbo
