// The engine's signature through its benchmark (the fixed searches' node totals are the
// core's: tests/core/signature_test.cpp). The benchmark set bench/signature.txt is a
// results file of the benchmark: its node counts are checked by running the benchmark on
// it, and a change updates it with the results of `kerbo Fen bench/signature.txt NEW` (NEW
// then replaces it).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/bench_run.h"

#include "uci/benchmark.h"

namespace kerbo {
namespace {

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
