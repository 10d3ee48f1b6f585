#include "tbkit/class_table.h"

#include <array>
#include <cstddef>
#include <utility>

namespace kerbo::tbkit {

namespace {

// Every row named, with no index function and no file registered yet.
template <std::size_t... C>
constexpr std::array<TablebaseClass, kClassCount> unregistered_rows(std::index_sequence<C...>) {
  return {TablebaseClass{kClassNames[C], {nullptr, nullptr}, {0, 0}}...};
}

}  // namespace

constinit std::array<TablebaseClass, kClassCount> class_table =
    unregistered_rows(std::make_index_sequence<kClassCount>());

void kit_set_index_functions(const IndexFunctionTable& functions) {
  for (int32_t c = 1; c < kClassCount; ++c) {
    class_table[c].index[0] = functions[c][0];
    class_table[c].index[1] = functions[c][1];
  }
}

namespace {

// One side's men other than its king as counts of p, n, b, r, q in base 4; the classes
// hold at most two on a side, so 21 side materials occur.
constexpr int32_t kSideKeys = 1024;
constexpr int32_t kSideMaterials = 21;

int32_t letter_weight(char c) {
  switch (c) {
    case 'p': return 1;
    case 'n': return 4;
    case 'b': return 16;
    case 'r': return 64;
    case 'q': return 256;
    default: return 0;
  }
}

struct ClassLookup {
  std::array<int8_t, kSideKeys> side_id{};
  std::array<std::array<int16_t, kSideMaterials>, kSideMaterials> class_of{};  // [white][black]

  ClassLookup() {
    side_id.fill(-1);
    int8_t next = 0;
    int32_t keys[kClassCount][2] = {};
    for (int32_t c = 0; c < kClassCount; ++c) {
      int side = -1;
      for (const char* l = class_table[c].name; *l != 0; ++l) {
        if (*l == 'k') {
          ++side;
        } else {
          keys[c][side] += letter_weight(*l);
        }
      }
      for (int32_t key : keys[c]) {
        if (side_id[key] < 0) side_id[key] = next++;
      }
    }
    // Swapped colours first, so that equal materials end up positive. Entry 0 stays 0.
    for (int32_t c = 1; c < kClassCount; ++c) {
      class_of[side_id[keys[c][1]]][side_id[keys[c][0]]] = static_cast<int16_t>(-c);
    }
    for (int32_t c = 1; c < kClassCount; ++c) {
      class_of[side_id[keys[c][0]]][side_id[keys[c][1]]] = static_cast<int16_t>(c);
    }
  }
};

}  // namespace

int32_t class_men(int32_t class_number) {
  int32_t men = 0;
  for (const char* l = class_table[class_number].name; *l != 0; ++l) ++men;
  return men;
}

int32_t class_from_counts(const uint32_t counts[10]) {
  static const ClassLookup lookup;
  int32_t keys[2] = {0, 0};
  for (int side = 0; side < 2; ++side) {
    int32_t weight = 1;
    for (int type = 0; type < 5; ++type, weight *= 4) {
      uint32_t n = counts[side * 5 + type];
      if (n > 2) return 0;
      keys[side] += static_cast<int32_t>(n) * weight;
    }
  }
  int32_t white = lookup.side_id[keys[0]];
  int32_t black = lookup.side_id[keys[1]];
  if (white < 0 || black < 0) return 0;
  return lookup.class_of[white][black];
}

}  // namespace kerbo::tbkit
