/*
 * Checks function_index against the slow ranker's rank_of for the same position, and against
 * table_size as the upper bound. Coverage thins as the classes grow: 1 to 5 run over whole-board
 * placements, 6 to 35 over framed positions, and from 36 on over random samples. The first two
 * tests also mark each index in a bitmap, so two framed positions sharing one are caught even when
 * both rankers agree.
 */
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

// Every three-man position, anywhere on the board and with either colour named first,
// gets the ranker's index, below the table's size; those in the files' frame get distinct
// indexes.
TEST(TablebaseRankerExhaustive, AgreesOnEveryThreeManPositionOfTheBoard) {
  const auto& r = slow_ranker();
  for (int32_t cls = 1; cls <= 5; ++cls) {
    for (int32_t slot = 0; slot < 2; ++slot) {
      std::vector<bool> used(r.table_size(cls, slot), false);
      int failures = 0;
      for (int32_t invert = 0; invert < 2; ++invert) {
        TbPosition p;
        p.cls = cls;
        p.slot = slot;
        p.invert = invert;
        for (Square a = 0; a < 64; ++a) {
          for (Square b = 0; b < 64; ++b) {
            for (Square x = 0; x < 64; ++x) {
              p.first = {a, x};
              p.second = {b};
              if (!r.defined(p)) continue;
              uint32_t index = function_index(p);
              // The bound is part of ok because used[index] is touched below only when ok holds.
              bool ok = index == r.rank_of(p) && index < used.size();
              Square mover = slot == 0 ? a : b;
              // Positions outside the frame may share an index with a framed one, so only framed
              // ones must be distinct. Class 1 asks just that the mover's first man stand on files
              // 0 to 3.
              bool framed =
                  invert == 0 && (cls == 1 ? SlowRanker::file(mover) < 4
                                           : SlowRanker::valid_pair(true, mover, slot == 0 ? b : a));
              if (ok && framed) {
                ok = !used[index];
                used[index] = true;
              }
              // failures++ runs only for a bad position: all are counted, the first three printed.
              if (!ok && failures++ < 3) ADD_FAILURE() << describe(p) << " -> " << index;
            }
          }
        }
      }
      EXPECT_EQ(failures, 0) << tb::class_table[cls].name << " slot " << slot;
    }
  }
}

// Every four-man position in the files' own frame, e.p. positions included.
TEST(TablebaseRankerExhaustive, AgreesOnEveryFramedFourManPosition) {
  const auto& r = slow_ranker();
  for (int32_t cls = 6; cls <= 35; ++cls) {
    for (int32_t slot = 0; slot < 2; ++slot) {
      std::vector<bool> used(r.table_size(cls, slot), false);
      int failures = 0;
      long ep_positions = 0;
      kerbo::testing::for_each_framed_position(cls, slot, [&](const TbPosition& p) {
        // 64, one past the last square, means no e.p. square.
        if (p.ep != 64) ++ep_positions;
        uint32_t index = function_index(p);
        bool ok = index == r.rank_of(p) && index < used.size() && !used[index];
        if (ok) used[index] = true;
        if (!ok && failures++ < 3) ADD_FAILURE() << describe(p) << " -> " << index;
      });
      EXPECT_EQ(failures, 0) << tb::class_table[cls].name << " slot " << slot;
      // Without this, an enumeration that never produced an e.p. position would pass unnoticed.
      if (r.reads_ep(cls)) {
        EXPECT_GT(ep_positions, 0) << tb::class_table[cls].name;
      }
    }
  }
}

}  // namespace

namespace {

// A large sample of every five-man class and side to move, e.p. positions included.
TEST(TablebaseRankerExhaustive, AgreesOnALargeSampleOfFiveManPositions) {
  const auto& r = slow_ranker();
  // The fixed seed repeats the same sequence each run; one generator serves all classes, so extra
  // draws in one shift the positions of later ones.
  std::mt19937 rng(5);
  for (int32_t cls = 36; cls < tb::kClassCount; ++cls) {
    for (int32_t slot = 0; slot < 2; ++slot) {
      int failures = 0;
      for (int n = 0; n < 20000; ++n) {
        TbPosition p = kerbo::testing::random_position(cls, slot, rng);
        uint32_t index = function_index(p, &rng);
        // No bitmap here, since random samples may repeat a position.
        if ((index != r.rank_of(p) || index >= r.table_size(cls, slot)) && failures++ < 3) {
          ADD_FAILURE() << describe(p) << " -> " << index;
        }
      }
      EXPECT_EQ(failures, 0) << tb::class_table[cls].name << " slot " << slot;
    }
  }
}

}  // namespace
