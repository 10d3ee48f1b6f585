#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/tablebase_ranker_support.h"

namespace {

using namespace kerbo;
using kerbo::testing::describe;
using kerbo::testing::function_index;
using kerbo::testing::slow_ranker;
using kerbo::testing::SlowRanker;
using kerbo::testing::TbPosition;
namespace tb = kerbo::tbkit;

// Every three-man position in the files' own frame gets the ranker's index, below the
// table's size and distinct from every other.
TEST(TablebaseRanker, AgreesOnEveryFramedThreeManPosition) {
  const auto& r = slow_ranker();
  for (int32_t cls = 1; cls <= 5; ++cls) {
    for (int32_t slot = 0; slot < 2; ++slot) {
      std::vector<bool> used(r.table_size(cls, slot), false);
      int failures = 0, positions = 0;
      kerbo::testing::for_each_framed_position(cls, slot, [&](const TbPosition& p) {
        ++positions;
        uint32_t index = function_index(p);
        bool ok = index == r.rank_of(p) && index < used.size() && !used[index];
        if (ok) used[index] = true;
        if (!ok && failures++ < 3) ADD_FAILURE() << describe(p) << " -> " << index;
      });
      EXPECT_EQ(failures, 0) << tb::class_table[cls].name << " slot " << slot;
      EXPECT_GT(positions, 20000);
    }
  }
}

// A sample of every class and side to move of four and five men, with the men in any
// order in the lists.
TEST(TablebaseRanker, AgreesOnASampleOfEveryLargerClass) {
  const auto& r = slow_ranker();
  std::mt19937 rng(20240611);
  for (int32_t cls = 6; cls < tb::kClassCount; ++cls) {
    for (int32_t slot = 0; slot < 2; ++slot) {
      int failures = 0;
      for (int n = 0; n < 150; ++n) {
        TbPosition p = kerbo::testing::random_position(cls, slot, rng);
        uint32_t index = function_index(p, &rng);
        if ((index != r.rank_of(p) || index >= r.table_size(cls, slot)) && failures++ < 3) {
          ADD_FAILURE() << describe(p) << " -> " << index << ", ranker " << r.rank_of(p);
        }
      }
      EXPECT_EQ(failures, 0) << tb::class_table[cls].name << " slot " << slot;
    }
  }
}

TbPosition mapped(const TbPosition& p, int xor_mask, bool reflect, bool swap_colours) {
  TbPosition q = p;
  auto map = [&](Square s) {
    s ^= xor_mask;
    return reflect ? SlowRanker::file(s) * 8 + SlowRanker::rank(s) : s;
  };
  for (Square& s : q.first) s = map(s);
  for (Square& s : q.second) s = map(s);
  if (q.ep != 64) q.ep = map(q.ep);
  if (swap_colours) q.invert = 1 - q.invert;
  return q;
}

// Board symmetries that keep the position give the same index: with pawns the file
// mirror and the rank mirror with the colours exchanged; without pawns all eight, except
// the diagonal reflection when both kings stand on the diagonal. Only classes with a pawn
// on each side read the e.p. square, and only pawn classes the invert flag.
TEST(TablebaseRanker, SymmetricPositionsShareTheirIndex) {
  std::mt19937 rng(77);
  for (int32_t cls = 1; cls < tb::kClassCount; ++cls) {
    const bool pawns = std::string(tb::class_table[cls].name).find('p') != std::string::npos;
    for (int32_t slot = 0; slot < 2; ++slot) {
      for (int n = 0; n < 30; ++n) {
        TbPosition p = kerbo::testing::random_position(cls, slot, rng);
        uint32_t index = function_index(p);
        SCOPED_TRACE(describe(p));
        if (pawns) {
          EXPECT_EQ(function_index(mapped(p, 7, false, false)), index);
          EXPECT_EQ(function_index(mapped(p, 56, false, true)), index);
          EXPECT_EQ(function_index(mapped(p, 63, false, true)), index);
        } else {
          const Square mover = slot == 0 ? p.first[0] : p.second[0];
          const Square other = slot == 0 ? p.second[0] : p.first[0];
          const int quadrant =
              (SlowRanker::file(mover) >= 4 ? 7 : 0) | (SlowRanker::rank(mover) >= 4 ? 56 : 0);
          const bool tie =
              SlowRanker::on_diagonal(mover ^ quadrant) && SlowRanker::on_diagonal(other ^ quadrant);
          for (int mask : {0, 7, 56, 63}) {
            EXPECT_EQ(function_index(mapped(p, mask, false, false)), index) << mask;
            if (!tie) {
              EXPECT_EQ(function_index(mapped(p, mask, true, false)), index) << mask;
            }
          }
          TbPosition q = mapped(p, 0, false, true);
          q.ep = 20;
          EXPECT_EQ(function_index(q), index);
        }
        if (pawns && !slow_ranker().reads_ep(cls)) {
          TbPosition q = p;
          q.ep = 20;
          EXPECT_EQ(function_index(q), index);
        }
      }
    }
  }
}

// With both kings on the diagonal no reflection is made: a man off the diagonal and its
// reflection are two positions.
TEST(TablebaseRanker, KingsOnTheDiagonalKeepReflectionsApart) {
  TbPosition p;
  p.cls = 4;  // krk
  p.slot = 0;
  p.first = {0, 20};  // a1, e3
  p.second = {27};    // d4
  TbPosition q = p;
  q.first[1] = 34;  // c5, the reflection of e3
  EXPECT_NE(function_index(p), function_index(q));
  EXPECT_EQ(function_index(p), slow_ranker().rank_of(p));
  EXPECT_EQ(function_index(q), slow_ranker().rank_of(q));
}

// kppkp with both of the first side's pawns beside the pawn that has just stepped twice:
// the lower one is the capturer.
TEST(TablebaseRanker, LowerOfTwoCapturersTakesEnPassant) {
  enum : Square { A1 = 0, H8 = 63, C5 = 34, D5 = 35, E5 = 36, D6 = 43 };
  TbPosition both;
  both.cls = 36;
  both.slot = 0;
  both.first = {A1, C5, E5};
  both.second = {H8, D5};
  both.ep = D6;
  ASSERT_TRUE(slow_ranker().defined(both));
  TbPosition lower_only = both;
  lower_only.first = {A1, C5, 12};  // the other pawn on e2
  uint32_t index = function_index(both);
  EXPECT_EQ(index, slow_ranker().rank_of(both));
  // The capture code is that of c5 taking toward the h-file (file c plus 7).
  const uint32_t ep_start =
      tb::pair_total[tb::kind_pair(1, 1)] * 46 + static_cast<uint32_t>(tb::pair_index_pawn[A1][H8]) * 616;
  EXPECT_EQ((index - ep_start) % 14, 2u + 7u);
  EXPECT_EQ((function_index(lower_only) - ep_start) % 14, 2u + 7u);
}

}  // namespace
