// The engine's signature: node totals of fixed searches on a fresh table. Any
// change to the search, the ordering, the evaluation or the generators that
// alters a single node changes them; such a change says so and updates them.
// The benchmark set bench/signature.txt is a results file of the benchmark: its
// node counts are checked by running the benchmark on it, and a change updates
// it with the results of `kerbo Fen bench/signature.txt NEW` (NEW then replaces it).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/bench_run.h"

#include "support/uci_search.h"
#include "uci/benchmark.h"
#include "uci/notation.h"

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
    const testing::ThinkResult r = testing::think(c.fen, c.depth);
    EXPECT_EQ(r.nodes, c.nodes) << c.fen << " depth " << c.depth;
    EXPECT_STREQ(move_to_text(r.best_move), c.best) << c.fen;
    total += r.nodes;
  }
  EXPECT_EQ(total, 231258u);
}

// Each results line: depth, time, nodes, value and FEN; all but the time must come back.
std::vector<std::string> signature_fields(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(start, end - start);
    BenchResult r;
    const char* fen = bench_parse_record(line.data(), r);
    EXPECT_NE(fen, nullptr) << line;
    if (fen) lines.push_back(std::to_string(r.depth) + " " + std::to_string(r.nodes) + " " + fen);
    start = end;
  }
  return lines;
}

TEST(Signature, BenchmarkSetReproducesItsNodeCounts) {
  const std::optional<std::string> recorded = testing::read_file(KERBO_BENCH_SET);
  ASSERT_TRUE(recorded.has_value()) << KERBO_BENCH_SET;
  testing::BenchFolder folder;
  const testing::ProgramRun run = testing::run_program({"Fen", KERBO_BENCH_SET, folder / "new.txt"});
  EXPECT_EQ(run.exit_code, 0);
  const std::vector<std::string> expected = signature_fields(*recorded);
  EXPECT_EQ(expected.size(), 31u);
  EXPECT_EQ(signature_fields(testing::read_file(folder / "new.txt").value_or("")), expected);
  uint64_t total = 0;
  for (const std::string& line : expected) total += std::stoull(line.substr(line.find(' ') + 1));
  EXPECT_EQ(total, 342290u);
}

}  // namespace
}  // namespace kerbo
