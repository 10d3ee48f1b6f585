#include "tbkit/class_table.h"

#include <array>
#include <cstddef>

#include "core/tablebase_index_functions.h"

namespace kerbo::tbkit {

namespace {

// A row of the table: the class's name and its index functions, no file registered yet.
template <TablebaseClassName N>
constexpr TablebaseClass entry() {
  constexpr auto index = tablebase_index_functions<N>();
  return {N.text, {index[0], index[1]}, {0, 0}};
}

}  // namespace

// clang-format off
constinit TablebaseClass class_table[kClassCount] = {
    entry<"kk">(),
    // three men
    entry<"kpk">(), entry<"knk">(), entry<"kbk">(), entry<"krk">(), entry<"kqk">(),
    // four men, one against one
    entry<"kpkp">(), entry<"knkp">(), entry<"knkn">(), entry<"kbkp">(), entry<"kbkn">(), entry<"kbkb">(),
    entry<"krkp">(), entry<"krkn">(), entry<"krkb">(), entry<"krkr">(),
    entry<"kqkp">(), entry<"kqkn">(), entry<"kqkb">(), entry<"kqkr">(), entry<"kqkq">(),
    // four men, two against the bare king
    entry<"kppk">(), entry<"knpk">(), entry<"knnk">(), entry<"kbpk">(), entry<"kbnk">(), entry<"kbbk">(),
    entry<"krpk">(), entry<"krnk">(), entry<"krbk">(), entry<"krrk">(),
    entry<"kqpk">(), entry<"kqnk">(), entry<"kqbk">(), entry<"kqrk">(), entry<"kqqk">(),
    // five men
    entry<"kppkp">(), entry<"kppkn">(), entry<"kppkb">(), entry<"kppkr">(), entry<"kppkq">(),
    entry<"knpkp">(), entry<"knpkn">(), entry<"knpkb">(), entry<"knpkr">(), entry<"knpkq">(),
    entry<"knnkp">(), entry<"knnkn">(), entry<"knnkb">(), entry<"knnkr">(), entry<"knnkq">(),
    entry<"kbpkp">(), entry<"kbpkn">(), entry<"kbpkb">(), entry<"kbpkr">(), entry<"kbpkq">(),
    entry<"kbnkp">(), entry<"kbnkn">(), entry<"kbnkb">(), entry<"kbnkr">(), entry<"kbnkq">(),
    entry<"kbbkp">(), entry<"kbbkn">(), entry<"kbbkb">(), entry<"kbbkr">(), entry<"kbbkq">(),
    entry<"krpkp">(), entry<"krpkn">(), entry<"krpkb">(), entry<"krpkr">(), entry<"krpkq">(),
    entry<"krnkp">(), entry<"krnkn">(), entry<"krnkb">(), entry<"krnkr">(), entry<"krnkq">(),
    entry<"krbkp">(), entry<"krbkn">(), entry<"krbkb">(), entry<"krbkr">(), entry<"krbkq">(),
    entry<"krrkp">(), entry<"krrkn">(), entry<"krrkb">(), entry<"krrkr">(), entry<"krrkq">(),
    entry<"kqpkp">(), entry<"kqpkn">(), entry<"kqpkb">(), entry<"kqpkr">(), entry<"kqpkq">(),
    entry<"kqnkp">(), entry<"kqnkn">(), entry<"kqnkb">(), entry<"kqnkr">(), entry<"kqnkq">(),
    entry<"kqbkp">(), entry<"kqbkn">(), entry<"kqbkb">(), entry<"kqbkr">(), entry<"kqbkq">(),
    entry<"kqrkp">(), entry<"kqrkn">(), entry<"kqrkb">(), entry<"kqrkr">(), entry<"kqrkq">(),
    entry<"kqqkp">(), entry<"kqqkn">(), entry<"kqqkb">(), entry<"kqqkr">(), entry<"kqqkq">(),
};
// clang-format on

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
