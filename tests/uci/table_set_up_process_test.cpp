// The transposition table and the tablebases as each build's handshake and options set
// them up, seen over pipes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "support/engine_process.h"
#include "support/memory_limit.h"
#include "support/pattern.h"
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

// A Hash size beyond the memory the program may take is said in an info string naming the
// table it searches with instead: the one before (the option's, or the handshake's from
// 5.17), or without one the largest that can be had. The next search has that table: it
// goes as in a program given that size.
TEST(TableSetUp, AHashTheMachineCannotGiveLeavesATableAndSaysSo) {
  const std::string position = "position fen r1bqkb1r/pp3ppp/2nppn2/8/3NP3/2N5/PPP1BPPP/R1BQK2R w KQkq - 0 7";
  const kerbo::testing::AddressSpaceLimit limit{100000};  // some 30 MB of program, 1024 MB asked
  const kerbo::testing::Pattern notice(
      R"(info string Hash 1024 Mo cannot be allocated: table of ([0-9]+) Mo in use)");
  const struct {
    const char* before;  // the option that sets the table up first
    int megabytes;       // the table then in use, 0: the largest that can be had
  } cases[] = {{"setoption name Hash value 2", 2}, {nullptr, kBuild >= 517 ? 4 : 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before ? c.before : "no option before");
    EngineProcess limited(limit, {});
    limited.handshake();
    if (c.before) limited.send(c.before);
    const std::vector<std::string> answer = limited.answer("setoption name Hash value 1024");
    ASSERT_EQ(answer.size(), 1u);
    const kerbo::testing::Match m = notice.match(answer[0]);
    ASSERT_TRUE(m) << answer[0];
    const int megabytes = std::stoi(m[1]);
    if (c.megabytes != 0)
      EXPECT_EQ(megabytes, c.megabytes);
    else
      EXPECT_TRUE(megabytes >= 1 && megabytes < 1024) << megabytes;
    const std::string nodes = nodes_of(stats_of(limited, position, "go depth 4"));

    EngineProcess given;
    given.handshake();
    given.send("setoption name Hash value " + std::to_string(megabytes));
    EXPECT_EQ(nodes, nodes_of(stats_of(given, position, "go depth 4")));
  }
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
