// The transposition table and the tablebases as each build's handshake and options set
// them up, seen over pipes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "support/engine_process.h"
#include "support/tablebase_generator.h"

namespace {

using kerbo::testing::EngineProcess;
constexpr int kBuild = kerbo::build::kBuild;

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The final statistics line of a search ("info nps ... nodes ..."), empty when none came.
std::string stats_of(EngineProcess& engine, const std::string& position, const std::string& go) {
  engine.send(position);
  engine.send(go);
  std::string stats;
  while (std::optional<std::string> line = engine.line()) {
    if (starts_with(*line, "info nps ") && line->find(" nodes ") != std::string::npos) stats = *line;
    if (starts_with(*line, "bestmove ")) return stats;
  }
  ADD_FAILURE() << "no bestmove after " << position;
  return stats;
}

std::string nodes_of(const std::string& stats) { return stats.substr(stats.find(" nodes ")); }

// Before 5.17 there is no table until the first Hash option; from 5.17 the handshake
// allocates the 4 MB that the option announces as its default.
TEST(TableSetUp, DefaultTableComesWithTheHandshakeOrTheFirstHashOption) {
  const std::string position =
      "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8";
  std::string nodes[2];
  for (int with_option = 0; with_option < 2; ++with_option) {
    EngineProcess engine;
    engine.handshake();
    if (with_option) engine.send("setoption name Hash value 4");
    nodes[with_option] = nodes_of(stats_of(engine, position, "go depth 5"));
  }
  if (kBuild >= 517)
    EXPECT_EQ(nodes[0], nodes[1]);
  else
    EXPECT_NE(nodes[0], nodes[1]) << "the search without a table went as with one";
}

std::string tbhits_of(const std::string& stats) {
  const size_t at = stats.find(" tbhits ");
  return at == std::string::npos ? "" : stats.substr(at + 8);
}

// A different path sets the tables up in every build (before 5.17 the same path too, each
// time with a cache of its own, the old one freed); a path without tables switches them
// off; the cache option replaces the cache (5.17 on) or is kept for the next path (5.15,
// 5.16). No block is left behind at the end (the sanitizer build checks it).
TEST(TableSetUp, TablebasesComeOnWithTheirPathAndGoOffWithout) {
  const std::string tables = kerbo::testing::generated_tablebase_dir();
  ASSERT_LT(tables.size(), 264u) << "a NalimovPath this long is cut: " << tables;
  // Queen against pawn: taking the pawn reaches kqk.
  const std::string position = "position fen 8/8/8/3k4/8/3p4/8/K2Q4 w - - 0 1";
  EngineProcess engine;
  engine.handshake();
  const struct {
    std::string option;
    bool hits;
  } steps[] = {
      {"", false},
      {"NalimovPath value c:\\", false},  // the default path: nothing there
      {"NalimovPath value " + tables, true},
      {"NalimovPath value " + tables, true},
      {"NalimovCache value 8", true},
      {"NalimovPath value /nonexistent/tables", false},
      {"NalimovPath value " + tables, true},
      {"Hash value 8", true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.option);
    if (!step.option.empty()) engine.send("setoption name " + step.option);
    // A table left from the step before can answer the whole search (mate scores found
    // through the tablebases) without one probe: each step searches from a cleared table.
    engine.send("setoption name Clear Hash");
    const std::string stats = stats_of(engine, position, "go movetime 300");
    ASSERT_FALSE(stats.empty());
    if (step.hits)
      EXPECT_NE(tbhits_of(stats), "") << stats;
    else
      EXPECT_EQ(tbhits_of(stats), "") << stats;
  }
  engine.send("quit");
  engine.remaining_lines();
  EXPECT_EQ(engine.wait_exit(), 0);
}

}  // namespace
