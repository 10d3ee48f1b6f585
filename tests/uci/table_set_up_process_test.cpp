// The transposition table and the tablebases as each build's handshake and options set
// them up, seen over pipes.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "core/tablebase_wrapper.h"
#include "support/engine_process.h"
#include "support/memory_limit.h"
#include "support/pattern.h"
#include "support/scratch_directory.h"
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

bool power_of_two(int n) { return n > 0 && (n & (n - 1)) == 0; }

// The notice of a Hash the program cannot have: the size asked for and the table in use.
const kerbo::testing::Pattern& table_notice() {
  static const kerbo::testing::Pattern notice(
      R"(info string Hash ([0-9]+) Mo cannot be allocated: table of ([0-9]+) Mo in use)");
  return notice;
}

// The megabytes the notice names as the table in use, after it has named the size asked for;
// -1 when the answer is no such notice.
int table_said(const std::vector<std::string>& answer, int asked) {
  EXPECT_EQ(answer.size(), 1u);
  if (answer.size() != 1) return -1;
  const kerbo::testing::Match m = table_notice().match(answer[0]);
  EXPECT_TRUE(m) << answer[0];
  if (!m) return -1;
  EXPECT_EQ(std::stoi(m[1]), asked) << answer[0];
  return std::stoi(m[2]);
}

// The node count of a search with a table the program was given as it is: what the search of
// a program that names that table must give too.
std::string nodes_with_table_of(int megabytes, const std::string& position) {
  EngineProcess given;
  given.handshake();
  given.send("setoption name Hash value " + std::to_string(megabytes));
  return nodes_of(stats_of(given, position, "go depth 4"));
}

constexpr const char* kTablePosition =
    "position fen r1bqkb1r/pp3ppp/2nppn2/8/3NP3/2N5/PPP1BPPP/R1BQK2R w KQkq - 0 7";

// A Hash size beyond the memory the program may take is said in an info string naming the
// table it searches with instead: the one before (the option's, or the handshake's from
// 5.17), or without one the largest that can be had. That is the table's own size, a power
// of two however the size asked for halves on the way down (1000 tries 500, 250, 125, ...,
// each rounded down to its power of two), and the next search has that table: it goes as in
// a program given that size.
TEST(TableSetUp, AHashTheMachineCannotGiveLeavesATableAndSaysSo) {
  const kerbo::testing::AddressSpaceLimit limit{100000};  // some 30 MB of program, 1024 MB asked
  const struct {
    const char* before;  // the option that sets the table up first
    int asked;           // megabytes
    int megabytes;       // the table then in use, 0: the largest that can be had
  } cases[] = {
      {"setoption name Hash value 2", 1024, 2},
      {nullptr, 1024, kBuild >= 517 ? 4 : 0},
      {nullptr, 1000, kBuild >= 517 ? 4 : 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before ? c.before : "no option before") + ", Hash " + std::to_string(c.asked));
    EngineProcess limited(limit, {});
    limited.handshake();
    if (c.before) limited.send(c.before);
    const int megabytes =
        table_said(limited.answer("setoption name Hash value " + std::to_string(c.asked)), c.asked);
    ASSERT_GT(megabytes, 0);
    if (c.megabytes != 0)
      EXPECT_EQ(megabytes, c.megabytes);
    else
      EXPECT_TRUE(power_of_two(megabytes) && megabytes < c.asked) << megabytes;
    EXPECT_EQ(nodes_of(stats_of(limited, kTablePosition, "go depth 4")),
              nodes_with_table_of(megabytes, kTablePosition));
  }
}

// The address space the process holds, in KB (0 when it cannot be read).
uint64_t address_space_kb(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7));
  return 0;
}

// Holds the running program to an address space of `kb` KB.
void limit_address_space(EngineProcess& engine, uint64_t kb) {
  const rlim_t bytes = kb * 1024;
  const rlimit lower{bytes, bytes};
  ASSERT_EQ(prlimit(engine.pid(), RLIMIT_AS, &lower, nullptr), 0);
}

// Gives the running program a table of 128 MB, then lowers its address-space limit to what it
// holds without that table and `room_kb` more.
void limit_beside_a_table_of_128_mb(EngineProcess& engine, uint64_t room_kb) {
  engine.handshake();
  ASSERT_TRUE(engine.answer("setoption name Hash value 128").size() <= 1);
  const uint64_t held = address_space_kb(engine.pid());
  ASSERT_GT(held, 128u * 1024);
  limit_address_space(engine, held - 128 * 1024 + room_kb);
}

// A limit lowered on the running program, below the table it holds: the table before (128 MB)
// is larger than the one asked for (100 MB: a 64 MB table), so the resize halves from the
// size asked for (50 MB: a table of 32 MB), and the line names that table, not the 50 it tried.
// (Not in the sanitizer build, whose allocator holds its address space from the start.)
TEST(TableSetUp, AHashUnderALimitLoweredOnTheRunningProgramNamesTheTableItGot) {
  if (kerbo::testing::kAddressSpaceReserved)
    GTEST_SKIP() << "the sanitizer's allocator holds its address space";
  EngineProcess engine;
  // 40 MB more than the program holds without its table: 32 MB fit, 64 do not.
  ASSERT_NO_FATAL_FAILURE(limit_beside_a_table_of_128_mb(engine, 40 * 1024));
  EXPECT_EQ(table_said(engine.answer("setoption name Hash value 100"), 100), 32);
  EXPECT_EQ(nodes_of(stats_of(engine, kTablePosition, "go depth 4")),
            nodes_with_table_of(32, kTablePosition));
}

// Requests that fail cost none of the address space a later one can use, however many came
// before and in every program (the builds from 5.40 run a second thread, beside which the C
// library would otherwise keep a new heap of its own for each failed request): under a limit
// that holds the table of 128 MB and little more, a request for 1024 keeps that table, again
// and again, and 128 can be had again after a smaller one.
TEST(TableSetUp, RequestsThatFailCostNoneOfTheSpaceALaterOneCanUse) {
  if (kerbo::testing::kAddressSpaceReserved)
    GTEST_SKIP() << "the sanitizer's allocator holds its address space";
  EngineProcess engine;
  ASSERT_NO_FATAL_FAILURE(limit_beside_a_table_of_128_mb(engine, (128 + 16) * 1024));  // the table and 16 MB
  for (int request = 0; request < 3; ++request)
    EXPECT_EQ(table_said(engine.answer("setoption name Hash value 1024"), 1024), 128) << request;
  EXPECT_EQ(engine.answer("setoption name Hash value 64"), std::vector<std::string>{});
  EXPECT_EQ(engine.answer("setoption name Hash value 128"), std::vector<std::string>{});
  EXPECT_EQ(table_said(engine.answer("setoption name Hash value 1000"), 1000), 128);
  EXPECT_EQ(nodes_of(stats_of(engine, kTablePosition, "go depth 4")),
            nodes_with_table_of(128, kTablePosition));
}

// The same after a table made smaller and tablebases set up, whose cache is allocated after
// the table: a block allocated after another must not keep the room of the one given up. Under
// a limit that holds what the program had beside its 8 MB table and 144 MB more, 128 can be
// had, and again after a refused cache and twenty refused tables (each leaving the 8 MB table
// and the address space as it found it).
TEST(TableSetUp, RequestsThatFailAfterTablebasesCostNoRoomEither) {
  if (kerbo::testing::kAddressSpaceReserved)
    GTEST_SKIP() << "the sanitizer's allocator holds its address space";
  EngineProcess engine;
  engine.handshake();
  for (const char* option : {"Hash value 16", "Hash value 8"})
    ASSERT_EQ(engine.answer(std::string("setoption name ") + option), std::vector<std::string>{}) << option;
  ASSERT_EQ(engine.answer("setoption name NalimovPath value " + kerbo::testing::generated_tablebase_dir()),
            std::vector<std::string>{});
  const uint64_t held = address_space_kb(engine.pid());
  ASSERT_GT(held, 8u * 1024);
  ASSERT_NO_FATAL_FAILURE(limit_address_space(engine, held - 8 * 1024 + 144 * 1024));

  EXPECT_EQ(engine.answer("setoption name Hash value 128"), std::vector<std::string>{});
  // Beside that table no cache of 64 MB fits: refused without a word.
  EXPECT_EQ(engine.answer("setoption name NalimovCache value 64"), std::vector<std::string>{});
  EXPECT_EQ(engine.answer("setoption name Hash value 8"), std::vector<std::string>{});
  const uint64_t before = address_space_kb(engine.pid());
  for (int request = 0; request < 20; ++request)
    EXPECT_EQ(table_said(engine.answer("setoption name Hash value 1024"), 1024), 8) << request;
  EXPECT_LE(address_space_kb(engine.pid()), before + 1024) << "from " << before << " KB";
  EXPECT_EQ(engine.answer("setoption name Hash value 128"), std::vector<std::string>{});
  EXPECT_EQ(nodes_of(stats_of(engine, kTablePosition, "go depth 4")),
            nodes_with_table_of(128, kTablePosition));
}

std::string tbhits_of(const std::string& stats) {
  const size_t at = stats.find(" tbhits ");
  return at == std::string::npos ? "" : stats.substr(at + 8);
}

// The tablebase hits of a search of queen against pawn (taking the pawn reaches kqk), empty
// when there were none. A table left from a search before can answer the whole search (mate
// scores found through the tablebases) without one probe: each search starts from a cleared
// table.
std::string tbhits_in_a_search(EngineProcess& engine) {
  engine.send("setoption name Clear Hash");
  const std::string stats = stats_of(engine, "position fen 8/8/8/3k4/8/3p4/8/K2Q4 w - - 0 1", "go movetime 300");
  EXPECT_FALSE(stats.empty());
  return tbhits_of(stats);
}

// A different path sets the tables up in every build (before 5.17 the same path too, each
// time with a cache of its own, the old one freed); a path without tables switches them
// off; the cache option replaces the cache (5.17 on) or is kept for the next path (5.15,
// 5.16). No block is left behind at the end (the sanitizer build checks it).
TEST(TableSetUp, TablebasesComeOnWithTheirPathAndGoOffWithout) {
  const std::string tables = kerbo::testing::generated_tablebase_dir();
  ASSERT_LT(tables.size(), 264u) << "a NalimovPath this long is cut: " << tables;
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
    EXPECT_EQ(tbhits_in_a_search(engine) != "", step.hits);
  }
  engine.send("quit");
  engine.remaining_lines();
  EXPECT_EQ(engine.wait_exit(), 0);
}

// A new cache is asked for only once the old one has gone, from the builds that set the
// cache apart from the path (5.17) on: under a limit lowered on the running program to the
// 64 MB cache it holds and 32 MB more, every change of path or cache size (one cache fits,
// two do not) leaves the tablebases on. Before 5.17 each path brings its new cache before
// the old one goes.
TEST(TableSetUp, AChangeOfTablebasePathOrCacheNeedsRoomForOneCache) {
  if (kerbo::kTablebaseInitForm == kerbo::TablebaseInitForm::cache_per_path)
    GTEST_SKIP() << "before 5.17 a path's new cache comes before the old one goes";
  if (kerbo::testing::kAddressSpaceReserved)
    GTEST_SKIP() << "the sanitizer's allocator holds its address space";
  const std::string tables = kerbo::testing::generated_tablebase_dir();
  const kerbo::TempFolder empty("kerbo-no-tables");
  EngineProcess engine;
  engine.handshake();
  for (const std::string& option : {std::string("NalimovCache value 64"), "NalimovPath value " + tables})
    ASSERT_EQ(engine.answer("setoption name " + option), std::vector<std::string>{}) << option;
  ASSERT_NE(tbhits_in_a_search(engine), "");
  const uint64_t held = address_space_kb(engine.pid());
  ASSERT_GT(held, 64u * 1024);
  ASSERT_NO_FATAL_FAILURE(limit_address_space(engine, held + 32 * 1024));
  for (const std::string& option : {"NalimovPath value " + tables + ";" + empty.str(), std::string("NalimovCache value 60"),
                                    "NalimovPath value " + tables, std::string("NalimovCache value 64")}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(engine.answer("setoption name " + option), std::vector<std::string>{});
    EXPECT_NE(tbhits_in_a_search(engine), "");
  }
  EXPECT_LE(address_space_kb(engine.pid()), held + 1024);
}

}  // namespace
