#include "tbkit/class_table.h"

#include <array>
#include <cstddef>

namespace kerbo::tbkit {

TablebaseClass class_table[kClassCount] = {
    {"kk", {nullptr, nullptr}, {0, 0}},
    {"kpk", {nullptr, nullptr}, {0, 0}},
    {"knk", {nullptr, nullptr}, {0, 0}},
    {"kbk", {nullptr, nullptr}, {0, 0}},
    {"krk", {nullptr, nullptr}, {0, 0}},
    {"kqk", {nullptr, nullptr}, {0, 0}},
    {"kpkp", {nullptr, nullptr}, {0, 0}},
    {"knkp", {nullptr, nullptr}, {0, 0}},
    {"knkn", {nullptr, nullptr}, {0, 0}},
    {"kbkp", {nullptr, nullptr}, {0, 0}},
    {"kbkn", {nullptr, nullptr}, {0, 0}},
    {"kbkb", {nullptr, nullptr}, {0, 0}},
    {"krkp", {nullptr, nullptr}, {0, 0}},
    {"krkn", {nullptr, nullptr}, {0, 0}},
    {"krkb", {nullptr, nullptr}, {0, 0}},
    {"krkr", {nullptr, nullptr}, {0, 0}},
    {"kqkp", {nullptr, nullptr}, {0, 0}},
    {"kqkn", {nullptr, nullptr}, {0, 0}},
    {"kqkb", {nullptr, nullptr}, {0, 0}},
    {"kqkr", {nullptr, nullptr}, {0, 0}},
    {"kqkq", {nullptr, nullptr}, {0, 0}},
    {"kppk", {nullptr, nullptr}, {0, 0}},
    {"knpk", {nullptr, nullptr}, {0, 0}},
    {"knnk", {nullptr, nullptr}, {0, 0}},
    {"kbpk", {nullptr, nullptr}, {0, 0}},
    {"kbnk", {nullptr, nullptr}, {0, 0}},
    {"kbbk", {nullptr, nullptr}, {0, 0}},
    {"krpk", {nullptr, nullptr}, {0, 0}},
    {"krnk", {nullptr, nullptr}, {0, 0}},
    {"krbk", {nullptr, nullptr}, {0, 0}},
    {"krrk", {nullptr, nullptr}, {0, 0}},
    {"kqpk", {nullptr, nullptr}, {0, 0}},
    {"kqnk", {nullptr, nullptr}, {0, 0}},
    {"kqbk", {nullptr, nullptr}, {0, 0}},
    {"kqrk", {nullptr, nullptr}, {0, 0}},
    {"kqqk", {nullptr, nullptr}, {0, 0}},
    {"kppkp", {nullptr, nullptr}, {0, 0}},
    {"kppkn", {nullptr, nullptr}, {0, 0}},
    {"kppkb", {nullptr, nullptr}, {0, 0}},
    {"kppkr", {nullptr, nullptr}, {0, 0}},
    {"kppkq", {nullptr, nullptr}, {0, 0}},
    {"knpkp", {nullptr, nullptr}, {0, 0}},
    {"knpkn", {nullptr, nullptr}, {0, 0}},
    {"knpkb", {nullptr, nullptr}, {0, 0}},
    {"knpkr", {nullptr, nullptr}, {0, 0}},
    {"knpkq", {nullptr, nullptr}, {0, 0}},
    {"knnkp", {nullptr, nullptr}, {0, 0}},
    {"knnkn", {nullptr, nullptr}, {0, 0}},
    {"knnkb", {nullptr, nullptr}, {0, 0}},
    {"knnkr", {nullptr, nullptr}, {0, 0}},
    {"knnkq", {nullptr, nullptr}, {0, 0}},
    {"kbpkp", {nullptr, nullptr}, {0, 0}},
    {"kbpkn", {nullptr, nullptr}, {0, 0}},
    {"kbpkb", {nullptr, nullptr}, {0, 0}},
    {"kbpkr", {nullptr, nullptr}, {0, 0}},
    {"kbpkq", {nullptr, nullptr}, {0, 0}},
    {"kbnkp", {nullptr, nullptr}, {0, 0}},
    {"kbnkn", {nullptr, nullptr}, {0, 0}},
    {"kbnkb", {nullptr, nullptr}, {0, 0}},
    {"kbnkr", {nullptr, nullptr}, {0, 0}},
    {"kbnkq", {nullptr, nullptr}, {0, 0}},
    {"kbbkp", {nullptr, nullptr}, {0, 0}},
    {"kbbkn", {nullptr, nullptr}, {0, 0}},
    {"kbbkb", {nullptr, nullptr}, {0, 0}},
    {"kbbkr", {nullptr, nullptr}, {0, 0}},
    {"kbbkq", {nullptr, nullptr}, {0, 0}},
    {"krpkp", {nullptr, nullptr}, {0, 0}},
    {"krpkn", {nullptr, nullptr}, {0, 0}},
    {"krpkb", {nullptr, nullptr}, {0, 0}},
    {"krpkr", {nullptr, nullptr}, {0, 0}},
    {"krpkq", {nullptr, nullptr}, {0, 0}},
    {"krnkp", {nullptr, nullptr}, {0, 0}},
    {"krnkn", {nullptr, nullptr}, {0, 0}},
    {"krnkb", {nullptr, nullptr}, {0, 0}},
    {"krnkr", {nullptr, nullptr}, {0, 0}},
    {"krnkq", {nullptr, nullptr}, {0, 0}},
    {"krbkp", {nullptr, nullptr}, {0, 0}},
    {"krbkn", {nullptr, nullptr}, {0, 0}},
    {"krbkb", {nullptr, nullptr}, {0, 0}},
    {"krbkr", {nullptr, nullptr}, {0, 0}},
    {"krbkq", {nullptr, nullptr}, {0, 0}},
    {"krrkp", {nullptr, nullptr}, {0, 0}},
    {"krrkn", {nullptr, nullptr}, {0, 0}},
    {"krrkb", {nullptr, nullptr}, {0, 0}},
    {"krrkr", {nullptr, nullptr}, {0, 0}},
    {"krrkq", {nullptr, nullptr}, {0, 0}},
    {"kqpkp", {nullptr, nullptr}, {0, 0}},
    {"kqpkn", {nullptr, nullptr}, {0, 0}},
    {"kqpkb", {nullptr, nullptr}, {0, 0}},
    {"kqpkr", {nullptr, nullptr}, {0, 0}},
    {"kqpkq", {nullptr, nullptr}, {0, 0}},
    {"kqnkp", {nullptr, nullptr}, {0, 0}},
    {"kqnkn", {nullptr, nullptr}, {0, 0}},
    {"kqnkb", {nullptr, nullptr}, {0, 0}},
    {"kqnkr", {nullptr, nullptr}, {0, 0}},
    {"kqnkq", {nullptr, nullptr}, {0, 0}},
    {"kqbkp", {nullptr, nullptr}, {0, 0}},
    {"kqbkn", {nullptr, nullptr}, {0, 0}},
    {"kqbkb", {nullptr, nullptr}, {0, 0}},
    {"kqbkr", {nullptr, nullptr}, {0, 0}},
    {"kqbkq", {nullptr, nullptr}, {0, 0}},
    {"kqrkp", {nullptr, nullptr}, {0, 0}},
    {"kqrkn", {nullptr, nullptr}, {0, 0}},
    {"kqrkb", {nullptr, nullptr}, {0, 0}},
    {"kqrkr", {nullptr, nullptr}, {0, 0}},
    {"kqrkq", {nullptr, nullptr}, {0, 0}},
    {"kqqkp", {nullptr, nullptr}, {0, 0}},
    {"kqqkn", {nullptr, nullptr}, {0, 0}},
    {"kqqkb", {nullptr, nullptr}, {0, 0}},
    {"kqqkr", {nullptr, nullptr}, {0, 0}},
    {"kqqkq", {nullptr, nullptr}, {0, 0}},
};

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
