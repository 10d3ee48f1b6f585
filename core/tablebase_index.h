// Index of a position within the table of its material class, in the layout of the
// tablebase files: the form of the index functions that the kit's class table holds, one
// per class and side to move (core/tablebase_index_functions.h computes them).
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

// (first-named side's piece list, other side's piece list, en-passant square or 64,
// invert flag: 1 when the first-named side is Black on the board) -> index.
using TablebaseIndexFunction = uint32_t (*)(const uint32_t* first, const uint32_t* second, Square ep,
                                            int32_t invert);

inline constexpr Square kNoEpSquare = 64;  // what the index functions take for "none"

// The functions read the kit's index tables (built by its init) and the board, and check
// nothing: the lists must hold exactly the men of the class, with the kings apart.

}  // namespace kerbo
