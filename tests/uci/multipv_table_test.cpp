// The MultiPV table as the core's search fills it through the UCI front end's hooks, in
// this process.
#include <gtest/gtest.h>

#include "core/types.h"
#include "support/uci_search.h"
#include "uci/search_control.h"
#include "uci/search_reports.h"

namespace kerbo {
namespace {

using testing::think;

TEST(RootSearch, MultiPvFirstIterationUsesSearchValues) {
  // Two captures: their ordering scores lie above 2^30 and must not read as mates.
  think("4k3/pppppppp/8/3q1b2/2N1P3/8/PPPP1PPP/4K3 w - - 0 1", 2, 3);
  for (int i = 0; i < 3; ++i) {
    const MultiPvEntry& e = multipv_table.entries[i];
    EXPECT_GE(e.depth, 1) << i;
    EXPECT_LT(e.score, kWinningMate) << i;
    EXPECT_GT(e.score, -kWinningMate) << i;
  }
  EXPECT_EQ(search_control.best_move, multipv_table.entries[0].pv[0]);
  multipv_table.count = 0;
}

}  // namespace
}  // namespace kerbo
