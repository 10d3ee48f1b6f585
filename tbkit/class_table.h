// The material classes the kit knows: the two kings alone (entry 0) and the 110 classes of
// three to five men, each with its index function and registered mark per side to move.
#pragma once

#include <array>
#include <cstdint>

namespace kerbo::tbkit {

inline constexpr int32_t kClassCount = 111;

// The engine's numbering of a position within one table: (first-named side's piece list,
// other side's piece list, en-passant square or 64, invert flag: 1 when the first-named side
// is Black on the board) -> index. The engine computes it from its own board; the kit only
// keeps which function serves each table (kit_set_index_functions).
using TablebaseIndexFunction = uint32_t (*)(const uint32_t* first, const uint32_t* second, int32_t ep,
                                            int32_t invert);

// The names of the classes by number: stronger side first, each king first.
// clang-format off
inline constexpr const char* kClassNames[kClassCount] = {
    "kk",
    // three men
    "kpk", "knk", "kbk", "krk", "kqk",
    // four men, one against one
    "kpkp", "knkp", "knkn", "kbkp", "kbkn", "kbkb", "krkp", "krkn", "krkb", "krkr",
    "kqkp", "kqkn", "kqkb", "kqkr", "kqkq",
    // four men, two against the bare king
    "kppk", "knpk", "knnk", "kbpk", "kbnk", "kbbk", "krpk", "krnk", "krbk", "krrk",
    "kqpk", "kqnk", "kqbk", "kqrk", "kqqk",
    // five men
    "kppkp", "kppkn", "kppkb", "kppkr", "kppkq", "knpkp", "knpkn", "knpkb", "knpkr", "knpkq",
    "knnkp", "knnkn", "knnkb", "knnkr", "knnkq", "kbpkp", "kbpkn", "kbpkb", "kbpkr", "kbpkq",
    "kbnkp", "kbnkn", "kbnkb", "kbnkr", "kbnkq", "kbbkp", "kbbkn", "kbbkb", "kbbkr", "kbbkq",
    "krpkp", "krpkn", "krpkb", "krpkr", "krpkq", "krnkp", "krnkn", "krnkb", "krnkr", "krnkq",
    "krbkp", "krbkn", "krbkb", "krbkr", "krbkq", "krrkp", "krrkn", "krrkb", "krrkr", "krrkq",
    "kqpkp", "kqpkn", "kqpkb", "kqpkr", "kqpkq", "kqnkp", "kqnkn", "kqnkb", "kqnkr", "kqnkq",
    "kqbkp", "kqbkn", "kqbkb", "kqbkr", "kqbkq", "kqrkp", "kqrkn", "kqrkb", "kqrkr", "kqrkq",
    "kqqkp", "kqqkn", "kqqkb", "kqqkr", "kqqkq",
};
// clang-format on

// Side to move of a table: 0 the first-named side (".nbw" file), 1 the other (".nbb").
struct TablebaseClass {
  const char* name;                 // kClassNames[number]
  TablebaseIndexFunction index[2];  // the engine's; null for entry 0 and until it hands them over
  int32_t registered[2];            // non-zero once the file for that side is registered
};

extern std::array<TablebaseClass, kClassCount> class_table;

// The engine's index functions, [class number][side to move of the table].
using IndexFunctionTable = std::array<std::array<TablebaseIndexFunction, 2>, kClassCount>;

// Takes them into the class table (entry 0 keeps none). The engine hands them over at its
// start, before any probe; a table without its function is never probed.
void kit_set_index_functions(const IndexFunctionTable& functions);

// Number of men of a class (its letters), 2 for entry 0.
int32_t class_men(int32_t class_number);

// counts as for kit_find_class: the class number, negated when Black holds the first-named
// side's men (equal materials answer positive), 0 when no class fits.
int32_t class_from_counts(const uint32_t counts[10]);

}  // namespace kerbo::tbkit
