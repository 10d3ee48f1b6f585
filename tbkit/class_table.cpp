#include "tbkit/class_table.h"

#include <array>
#include <cstddef>

namespace kerbo::tbkit {

TablebaseClass class_table[kClassCount] = {
    {"kk", {nullptr, nullptr}, {0, 0}},
    {"kpk", {tb_index_kpk_w, tb_index_kpk_b}, {0, 0}},
    {"knk", {tb_index_knk_w, tb_index_knk_b}, {0, 0}},
    {"kbk", {tb_index_kbk_w, tb_index_knk_b}, {0, 0}},
    {"krk", {tb_index_krk_w, tb_index_knk_b}, {0, 0}},
    {"kqk", {tb_index_kqk_w, tb_index_knk_b}, {0, 0}},
    {"kpkp", {tb_index_kpkp_w, tb_index_kpkp_b}, {0, 0}},
    {"knkp", {tb_index_knkp_w, tb_index_knkp_b}, {0, 0}},
    {"knkn", {tb_index_knkn_w, tb_index_knkn_b}, {0, 0}},
    {"kbkp", {tb_index_kbkp_w, tb_index_knkp_b}, {0, 0}},
    {"kbkn", {tb_index_kbkn_w, tb_index_knkn_b}, {0, 0}},
    {"kbkb", {tb_index_kbkn_w, tb_index_kbkb_b}, {0, 0}},
    {"krkp", {tb_index_krkp_w, tb_index_knkp_b}, {0, 0}},
    {"krkn", {tb_index_krkn_w, tb_index_knkn_b}, {0, 0}},
    {"krkb", {tb_index_krkn_w, tb_index_kbkb_b}, {0, 0}},
    {"krkr", {tb_index_krkn_w, tb_index_krkr_b}, {0, 0}},
    {"kqkp", {tb_index_kqkp_w, tb_index_knkp_b}, {0, 0}},
    {"kqkn", {tb_index_kqkn_w, tb_index_knkn_b}, {0, 0}},
    {"kqkb", {tb_index_kqkn_w, tb_index_kbkb_b}, {0, 0}},
    {"kqkr", {tb_index_kqkn_w, tb_index_krkr_b}, {0, 0}},
    {"kqkq", {tb_index_kqkn_w, tb_index_kqkq_b}, {0, 0}},
    {"kppk", {tb_index_kppk_w, tb_index_kppk_b}, {0, 0}},
    {"knpk", {tb_index_knpk_w, tb_index_knpk_b}, {0, 0}},
    {"knnk", {tb_index_knnk_w, tb_index_knnk_b}, {0, 0}},
    {"kbpk", {tb_index_kbpk_w, tb_index_kbpk_b}, {0, 0}},
    {"kbnk", {tb_index_kbnk_w, tb_index_kbnk_b}, {0, 0}},
    {"kbbk", {tb_index_kbbk_w, tb_index_kbbk_b}, {0, 0}},
    {"krpk", {tb_index_krpk_w, tb_index_krpk_b}, {0, 0}},
    {"krnk", {tb_index_krnk_w, tb_index_krnk_b}, {0, 0}},
    {"krbk", {tb_index_krbk_w, tb_index_krbk_b}, {0, 0}},
    {"krrk", {tb_index_krrk_w, tb_index_krrk_b}, {0, 0}},
    {"kqpk", {tb_index_kqpk_w, tb_index_kqpk_b}, {0, 0}},
    {"kqnk", {tb_index_kqnk_w, tb_index_kqnk_b}, {0, 0}},
    {"kqbk", {tb_index_kqbk_w, tb_index_kqbk_b}, {0, 0}},
    {"kqrk", {tb_index_kqrk_w, tb_index_kqrk_b}, {0, 0}},
    {"kqqk", {tb_index_kqqk_w, tb_index_kqqk_b}, {0, 0}},
    {"kppkp", {tb_index_kppkp_w, tb_index_kppkp_b}, {0, 0}},
    {"kppkn", {tb_index_kppkn_w, tb_index_kppkn_b}, {0, 0}},
    {"kppkb", {tb_index_kppkn_w, tb_index_kppkb_b}, {0, 0}},
    {"kppkr", {tb_index_kppkn_w, tb_index_kppkr_b}, {0, 0}},
    {"kppkq", {tb_index_kppkn_w, tb_index_kppkq_b}, {0, 0}},
    {"knpkp", {tb_index_knpkp_w, tb_index_knpkp_b}, {0, 0}},
    {"knpkn", {tb_index_knpkn_w, tb_index_knpkn_b}, {0, 0}},
    {"knpkb", {tb_index_knpkn_w, tb_index_knpkb_b}, {0, 0}},
    {"knpkr", {tb_index_knpkn_w, tb_index_knpkr_b}, {0, 0}},
    {"knpkq", {tb_index_knpkn_w, tb_index_knpkq_b}, {0, 0}},
    {"knnkp", {tb_index_knnkp_w, tb_index_knnkp_b}, {0, 0}},
    {"knnkn", {tb_index_knnkn_w, tb_index_knnkn_b}, {0, 0}},
    {"knnkb", {tb_index_knnkn_w, tb_index_knnkb_b}, {0, 0}},
    {"knnkr", {tb_index_knnkn_w, tb_index_knnkr_b}, {0, 0}},
    {"knnkq", {tb_index_knnkn_w, tb_index_knnkq_b}, {0, 0}},
    {"kbpkp", {tb_index_kbpkp_w, tb_index_kbpkp_b}, {0, 0}},
    {"kbpkn", {tb_index_kbpkn_w, tb_index_kbpkn_b}, {0, 0}},
    {"kbpkb", {tb_index_kbpkn_w, tb_index_kbpkb_b}, {0, 0}},
    {"kbpkr", {tb_index_kbpkn_w, tb_index_kbpkr_b}, {0, 0}},
    {"kbpkq", {tb_index_kbpkn_w, tb_index_kbpkq_b}, {0, 0}},
    {"kbnkp", {tb_index_kbnkp_w, tb_index_kbnkp_b}, {0, 0}},
    {"kbnkn", {tb_index_kbnkn_w, tb_index_kbnkn_b}, {0, 0}},
    {"kbnkb", {tb_index_kbnkn_w, tb_index_kbnkb_b}, {0, 0}},
    {"kbnkr", {tb_index_kbnkn_w, tb_index_kbnkr_b}, {0, 0}},
    {"kbnkq", {tb_index_kbnkn_w, tb_index_kbnkq_b}, {0, 0}},
    {"kbbkp", {tb_index_kbbkp_w, tb_index_kbbkp_b}, {0, 0}},
    {"kbbkn", {tb_index_kbbkn_w, tb_index_kbbkn_b}, {0, 0}},
    {"kbbkb", {tb_index_kbbkn_w, tb_index_kbbkb_b}, {0, 0}},
    {"kbbkr", {tb_index_kbbkn_w, tb_index_kbbkr_b}, {0, 0}},
    {"kbbkq", {tb_index_kbbkn_w, tb_index_kbbkq_b}, {0, 0}},
    {"krpkp", {tb_index_krpkp_w, tb_index_krpkp_b}, {0, 0}},
    {"krpkn", {tb_index_krpkn_w, tb_index_krpkn_b}, {0, 0}},
    {"krpkb", {tb_index_krpkn_w, tb_index_krpkb_b}, {0, 0}},
    {"krpkr", {tb_index_krpkn_w, tb_index_krpkr_b}, {0, 0}},
    {"krpkq", {tb_index_krpkn_w, tb_index_krpkq_b}, {0, 0}},
    {"krnkp", {tb_index_krnkp_w, tb_index_krnkp_b}, {0, 0}},
    {"krnkn", {tb_index_krnkn_w, tb_index_krnkn_b}, {0, 0}},
    {"krnkb", {tb_index_krnkn_w, tb_index_krnkb_b}, {0, 0}},
    {"krnkr", {tb_index_krnkn_w, tb_index_krnkr_b}, {0, 0}},
    {"krnkq", {tb_index_krnkn_w, tb_index_krnkq_b}, {0, 0}},
    {"krbkp", {tb_index_krbkp_w, tb_index_krbkp_b}, {0, 0}},
    {"krbkn", {tb_index_krbkn_w, tb_index_krbkn_b}, {0, 0}},
    {"krbkb", {tb_index_krbkn_w, tb_index_krbkb_b}, {0, 0}},
    {"krbkr", {tb_index_krbkn_w, tb_index_krbkr_b}, {0, 0}},
    {"krbkq", {tb_index_krbkn_w, tb_index_krbkq_b}, {0, 0}},
    {"krrkp", {tb_index_krrkp_w, tb_index_krrkp_b}, {0, 0}},
    {"krrkn", {tb_index_krrkn_w, tb_index_krrkn_b}, {0, 0}},
    {"krrkb", {tb_index_krrkn_w, tb_index_krrkb_b}, {0, 0}},
    {"krrkr", {tb_index_krrkn_w, tb_index_krrkr_b}, {0, 0}},
    {"krrkq", {tb_index_krrkn_w, tb_index_krrkq_b}, {0, 0}},
    {"kqpkp", {tb_index_kqpkp_w, tb_index_kqpkp_b}, {0, 0}},
    {"kqpkn", {tb_index_kqpkn_w, tb_index_kqpkn_b}, {0, 0}},
    {"kqpkb", {tb_index_kqpkn_w, tb_index_kqpkb_b}, {0, 0}},
    {"kqpkr", {tb_index_kqpkn_w, tb_index_kqpkr_b}, {0, 0}},
    {"kqpkq", {tb_index_kqpkn_w, tb_index_kqpkq_b}, {0, 0}},
    {"kqnkp", {tb_index_kqnkp_w, tb_index_kqnkp_b}, {0, 0}},
    {"kqnkn", {tb_index_kqnkn_w, tb_index_kqnkn_b}, {0, 0}},
    {"kqnkb", {tb_index_kqnkn_w, tb_index_kqnkb_b}, {0, 0}},
    {"kqnkr", {tb_index_kqnkn_w, tb_index_kqnkr_b}, {0, 0}},
    {"kqnkq", {tb_index_kqnkn_w, tb_index_kqnkq_b}, {0, 0}},
    {"kqbkp", {tb_index_kqbkp_w, tb_index_kqbkp_b}, {0, 0}},
    {"kqbkn", {tb_index_kqbkn_w, tb_index_kqbkn_b}, {0, 0}},
    {"kqbkb", {tb_index_kqbkn_w, tb_index_kqbkb_b}, {0, 0}},
    {"kqbkr", {tb_index_kqbkn_w, tb_index_kqbkr_b}, {0, 0}},
    {"kqbkq", {tb_index_kqbkn_w, tb_index_kqbkq_b}, {0, 0}},
    {"kqrkp", {tb_index_kqrkp_w, tb_index_kqrkp_b}, {0, 0}},
    {"kqrkn", {tb_index_kqrkn_w, tb_index_kqrkn_b}, {0, 0}},
    {"kqrkb", {tb_index_kqrkn_w, tb_index_kqrkb_b}, {0, 0}},
    {"kqrkr", {tb_index_kqrkn_w, tb_index_kqrkr_b}, {0, 0}},
    {"kqrkq", {tb_index_kqrkn_w, tb_index_kqrkq_b}, {0, 0}},
    {"kqqkp", {tb_index_kqqkp_w, tb_index_kqqkp_b}, {0, 0}},
    {"kqqkn", {tb_index_kqqkn_w, tb_index_kqqkn_b}, {0, 0}},
    {"kqqkb", {tb_index_kqqkn_w, tb_index_kqqkb_b}, {0, 0}},
    {"kqqkr", {tb_index_kqqkn_w, tb_index_kqqkr_b}, {0, 0}},
    {"kqqkq", {tb_index_kqqkn_w, tb_index_kqqkq_b}, {0, 0}},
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
