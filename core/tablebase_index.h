// Index of a position within the table of its material class, in the layout of the
// tablebase files: the form of the index functions that the kit's class table holds, one
// per class and side to move (core/tablebase_index_functions.h computes them).
#pragma once

#include <cstdint>

#include "core/types.h"
#include "tbkit/class_table.h"

namespace kerbo {

// (first-named side's piece list, other side's piece list, en-passant square or 64,
// invert flag: 1 when the first-named side is Black on the board) -> index.
using TablebaseIndexFunction = tbkit::TablebaseIndexFunction;

inline constexpr Square kNoEpSquare = 64;  // what the index functions take for "none"

// The functions read the kit's index tables (built by its init) and the board, and check
// nothing: the lists must hold exactly the men of the class, with the kings apart.

// The functions of every class of the kit's class table, [class number][side to move of
// the table]; none for entry 0, the two kings alone.
extern const tbkit::IndexFunctionTable tablebase_index_table;

// Hands them to the kit's class table, through which the probe calls them; the tablebase
// wrapper does so as the engine starts.
void register_tablebase_index_functions();

}  // namespace kerbo
