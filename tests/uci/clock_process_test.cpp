// Searches under the clock and the fixed limits, pondering and the CPU limit,
// driven over pipes as an interface drives them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "support/engine_process.h"
#include "platform/clock.h"

namespace {

using kerbo::testing::EngineProcess;
using Lines = std::vector<std::string>;
namespace platform = kerbo::platform;

// Sanitizer builds on a busy machine answer late; every upper bound allows for it.
constexpr uint32_t kSlackMs = 1500;

struct Search {
  Lines lines;           // through the "bestmove" line, when it came
  uint32_t ms = 0;       // from the start of the call to the "bestmove" line
  std::string bestmove;  // the "bestmove" line, empty when none came in time
};

bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Reads until a "bestmove" line or until `within_ms` have passed.
Search until_bestmove(EngineProcess& engine, uint32_t within_ms, uint32_t start = platform::tick_count_ms()) {
  Search s;
  for (;;) {
    const uint32_t spent = platform::tick_count_ms() - start;
    if (spent >= within_ms) break;
    std::optional<std::string> line = engine.line(within_ms - spent);
    if (!line) break;
    s.lines.push_back(*line);
    if (starts_with(*line, "bestmove")) {
      s.bestmove = *line;
      break;
    }
  }
  s.ms = platform::tick_count_ms() - start;
  return s;
}

Search go(EngineProcess& engine, const std::string& command, uint32_t within_ms) {
  const uint32_t start = platform::tick_count_ms();
  engine.send(command);
  return until_bestmove(engine, within_ms, start);
}

// The number after `key` in the last line that starts with `prefix`, or -1.
long long last_value(const Lines& lines, const char* prefix, const char* key) {
  long long value = -1;
  for (const std::string& line : lines) {
    const size_t at = line.find(key);
    if (starts_with(line, prefix) && at != std::string::npos)
      value = std::atoll(line.c_str() + at + std::string(key).size());
  }
  return value;
}

// The highest depth of the result lines.
int deepest_result(const Lines& lines) {
  int deepest = 0;
  for (const std::string& line : lines) {
    const size_t at = line.find(" depth ");
    if (starts_with(line, "info score") && at != std::string::npos)
      deepest = std::max(deepest, std::atoi(line.c_str() + at + 7));
  }
  return deepest;
}

void ready(EngineProcess& engine) {
  ASSERT_FALSE(engine.handshake().empty());
  engine.send("position startpos");
}

// A real move: a search that ends at its first poll has one too.
void expect_move(const Search& s) {
  ASSERT_FALSE(s.bestmove.empty()) << "no bestmove";
  EXPECT_NE(s.bestmove.substr(0, 13), "bestmove 0000");
  const size_t ponder = s.bestmove.find(" ponder ");
  if (ponder != std::string::npos) {  // two texts of their own, not one shared buffer twice
    EXPECT_NE(s.bestmove.substr(9, ponder - 9), s.bestmove.substr(ponder + 8)) << s.bestmove;
  }
}

constexpr int kBuild = kerbo::build::kBuild;

// From 5.15 the budget of a moves-to-go search is printed, and the usable time is the own
// time less 2 s; before, nothing is printed and 1 s is kept back.
TEST(ClockSearch, MovesToGoBudgetIsPrintedAndTheMaximumEndsTheSearch) {
  EngineProcess engine;
  ready(engine);
  engine.send("go movestogo 40 wtime 62000 btime 62000");
  if (kBuild >= 515) {
    EXPECT_EQ(engine.line(), "info string temps = 1500 6000");
  }
  engine.send("stop");
  const Search stopped = until_bestmove(engine, EngineProcess::kAnswerMs);
  expect_move(stopped);
  for (const std::string& line : stopped.lines)
    EXPECT_EQ(line.rfind("info string temps", 0), std::string::npos) << line;

  // Own time 10000: target 200, maximum 800 (225 and 900 before 5.15).
  const uint32_t max_time = kBuild >= 515 ? 800 : 900;
  const Search s = go(engine, "go wtime 10000 btime 10000", max_time + kSlackMs + 2000);
  expect_move(s);
  EXPECT_LE(s.ms, max_time + kSlackMs);
}

// Without the own clock (White's given, Black to move) the usable time is 1 ms: target and
// maximum 0, so the search ends at its first poll. A stand-in clock of a minute could not
// answer before 725 ms (half its target).
TEST(ClockSearch, MissingOwnClockEndsAtTheFirstPoll) {
  EngineProcess engine;
  ASSERT_FALSE(engine.handshake().empty());
  engine.send("position startpos moves e2e4");
  engine.answer("isready");
  const Search s = go(engine, "go wtime 90000", EngineProcess::kAnswerMs);
  ASSERT_FALSE(s.bestmove.empty()) << "no bestmove";
  EXPECT_LT(s.ms, 700u);
}

// A clock under the reserve leaves 1 ms: the first poll can come before the first root
// move is searched, and the answer must still be a legal move (an interface takes "0000"
// for an illegal move and forfeits the game).
TEST(ClockSearch, ShortClocksAlwaysAnswerWithAMove) {
  EngineProcess engine;
  ASSERT_FALSE(engine.handshake().empty());
  const char* positions[] = {"position startpos", "position startpos moves e2e4",
                             "position fen R6Q/1P2p3/7p/4Nkp1/P3n2n/8/5P1P/5K2 w - - 3 62"};
  for (int i = 0; i < 150; ++i) {
    SCOPED_TRACE(i);
    engine.send(positions[i % 3]);
    const Search s = go(engine, "go wtime 1500 btime 1500", EngineProcess::kAnswerMs);
    expect_move(s);
    if (HasFatalFailure() || s.bestmove.rfind("bestmove 0000", 0) == 0) break;
  }
}

TEST(ClockSearch, FixedLimitsStopWhereTheyShould) {
  EngineProcess engine;
  ready(engine);
  {
    SCOPED_TRACE("nodes");
    const Search s = go(engine, "go nodes 30000", 20000);
    expect_move(s);
    EXPECT_GE(last_value(s.lines, "info nps", " nodes "), 30000);
  }
  {
    SCOPED_TRACE("movetime");
    const Search s = go(engine, "go movetime 400", 400 + kSlackMs + 2000);
    expect_move(s);
    EXPECT_GE(s.ms, 390u);  // our clock starts before the engine's; a little under for the clock's steps
    EXPECT_LE(s.ms, 400 + kSlackMs);
  }
  {
    SCOPED_TRACE("depth");
    const Search s = go(engine, "go depth 3", 20000);
    expect_move(s);
    // Depth 3 completed, depth 4 never reported. Up to 5.12 a short search prints only its
    // final line, which names the iteration that started last: the one the limit stopped.
    EXPECT_EQ(deepest_result(s.lines), kBuild >= 513 ? 3 : 4);
  }
}

TEST(PonderSearch, NeverStoppedByTimeUntilReleased) {
  EngineProcess engine;
  ready(engine);
  // Own time 4000: a ponder target of 62 ms and a maximum of 248 ms.
  engine.send("go ponder wtime 4000 btime 4000");
  Search s = until_bestmove(engine, 800);
  EXPECT_TRUE(s.bestmove.empty()) << "a ponder search stopped by itself";
  // Released after its maximum, it stops at once.
  s = go(engine, "ponderhit", kSlackMs);
  expect_move(s);
}

TEST(PonderSearch, EarlyPonderhitKeepsSearchingAndStopAnswersWithItsMove) {
  EngineProcess engine;
  ready(engine);
  // Own time 62000: a ponder target of 1875 ms (1906 before 5.15). After a ponderhit no
  // rule can stop the search before half of it has passed on the engine's clock, which
  // starts after ours: a "bestmove" within 900 ms of our start is the early ponderhit's.
  const uint32_t start = platform::tick_count_ms();
  engine.send("go ponder wtime 62000 btime 62000");
  platform::sleep_ms(10);
  engine.send("ponderhit");
  Search s = until_bestmove(engine, 900, start);
  EXPECT_TRUE(s.bestmove.empty()) << "an early ponderhit stopped the search";
  s = go(engine, "stop", EngineProcess::kAnswerMs);
  expect_move(s);
  EXPECT_NE(s.bestmove.find(" ponder "), std::string::npos) << s.bestmove;

  // "stop" without a ponderhit answers with the ponder search's move too.
  engine.send("go ponder wtime 62000 btime 62000");
  platform::sleep_ms(100);
  expect_move(go(engine, "stop", EngineProcess::kAnswerMs));
}

TEST(PonderSearch, QuitPrintsTheResultAndEnds) {
  EngineProcess engine;
  ready(engine);
  // The "readyok" comes from a poll of the search: the search is under way before the
  // 100 ms begin, so it has a time to print its statistics with (none for 0 ms).
  engine.answer("go ponder wtime 62000 btime 62000");
  platform::sleep_ms(100);
  const Search s = go(engine, "quit", EngineProcess::kAnswerMs);
  expect_move(s);
  EXPECT_EQ(last_value(s.lines, "info cpuload", "cpuload ") >= 0, kBuild >= 540);  // no load before 5.40
  EXPECT_GE(last_value(s.lines, "info nps", " nodes "), 1);
  EXPECT_EQ(engine.remaining_lines(), Lines{});
  EXPECT_EQ(engine.wait_exit(), 0);
}

TEST(CpuLimit, HalfAProcessorShowsAsAboutFiveHundred) {
  if (kBuild < 540) GTEST_SKIP() << "no CPU limit before 5.40";
  EngineProcess engine;
  ready(engine);
  EXPECT_EQ(engine.answer("setoption name % CPU value 50"), Lines{"info string Cpu 50 %"});
  const Search s = go(engine, "go movetime 1500", 1500 + kSlackMs + 2000);
  expect_move(s);
  const long long load = last_value(s.lines, "info cpuload", "cpuload ");
  EXPECT_GE(load, 50);  // a busy machine may give the search far less than it asks for
  EXPECT_LE(load, 600);
}

}  // namespace
