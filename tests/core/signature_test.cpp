// The engine's signature: node totals of fixed searches on a fresh table. Any change to the
// search, the ordering, the evaluation or the generators that alters a single node changes
// them; such a change says so and updates them. (The benchmark set's own counts are checked
// by running the benchmark program: tests/uci/signature_test.cpp.)
#include <gtest/gtest.h>

#include <cstdint>

#include "core/engine.h"
#include "support/core_hooks_stub.h"
#include "support/fen_image.h"
#include "support/search_position.h"

namespace kerbo {
namespace {

struct SignatureCase {
  const char* fen;
  int depth;
  uint64_t nodes;
  const char* best;
};

constexpr SignatureCase kSignature[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, 24875, "d2d4"},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, 29739, "e2a6"},
    {"r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8", 5, 26303, "f1d3"},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 8, 93435, "e2e3"},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4, 4101, "c3d5"},
    {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1", 8, 52805, "g7g6"},
};

TEST(Signature, NodeTotalsOfTheFixedSearches) {
  uint64_t total = 0;
  for (const SignatureCase& c : kSignature) {
    testing::fresh_table();
    testing::stub_reset(c.depth);
    testing::search_fen(c.fen, 0);
    const uint64_t nodes = engine.engine_node_count();
    EXPECT_EQ(nodes, c.nodes) << c.fen << " depth " << c.depth;
    EXPECT_EQ(testing::coordinate_text(testing::stub.best_move), c.best) << c.fen;
    total += nodes;
  }
  EXPECT_EQ(total, 231258u);
}

}  // namespace
}  // namespace kerbo
