// The material classes the kit knows: the two kings alone (entry 0) and the 110 classes of
// three to five men, each with its index function and registered mark per side to move.
#pragma once

#include <cstdint>

#include "core/tablebase_index.h"

namespace kerbo::tbkit {

inline constexpr int32_t kClassCount = 111;

// Side to move of a table: 0 the first-named side (".nbw" file), 1 the other (".nbb").
struct TablebaseClass {
  const char* name;                 // e.g. "kqkr": stronger side first, each king first
  TablebaseIndexFunction index[2];  // null for entry 0
  int32_t registered[2];            // non-zero once the file for that side is registered
};

extern TablebaseClass class_table[kClassCount];

// Number of men of a class (its letters), 2 for entry 0.
int32_t class_men(int32_t class_number);

// counts as for kit_find_class: the class number, negated when Black holds the first-named
// side's men (equal materials answer positive), 0 when no class fits.
int32_t class_from_counts(const uint32_t counts[10]);

}  // namespace kerbo::tbkit
