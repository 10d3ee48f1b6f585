// The program as an interface sees it: lines in, lines out over pipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "support/engine_process.h"
#include "support/file_size_limit.h"
#include "support/memory_limit.h"
#include "support/scratch_directory.h"
#include "core/build_config.h"
#include "platform/clock.h"
#include "uci/command_input.h"

namespace {

using kerbo::CommandInput;
using kerbo::testing::EngineProcess;
using Lines = std::vector<std::string>;

// Reads lines up to one that starts with `prefix` (or the end of the output).
void read_through_prefix(EngineProcess& engine, const std::string& prefix) {
  while (std::optional<std::string> line = engine.line())
    if (line->rfind(prefix, 0) == 0) return;
}
namespace platform = kerbo::platform;

constexpr int kBuild = kerbo::build::kBuild;
constexpr int kLatest = 9999;

// The option lines by build: each one with the first and the last build that announces it.
struct OptionLine {
  int first, last;
  const char* text;
};
constexpr OptionLine kOptionLines[] = {
    {510, kLatest, "option name Hash type spin default 4 min 1 max 1024"},
    {515, kLatest, "option name NalimovCache type spin default 4 min 1 max 128"},
    {510, kLatest, "option name NalimovPath type string default c:\\"},
    {511, 516, "option name OwnBook type check default false"},
    {517, kLatest, "option name OwnBook type check default true"},
    {510, kLatest, "option name DrawScore type spin default 0 min -1000 max 1000"},
    {513, kLatest, "option name Nullmove type spin default 3 min 0 max 4"},
    {512, kLatest, "option name Clear Hash type button"},
    {513, kLatest, "option name MultiPV type spin default 1 min 1 max 16"},
    {540, kLatest, "option name % CPU type spin default 100 min 10 max 100"},
};

Lines handshake_lines() {
  // No blank between name and version before 5.75.
  Lines lines = {kBuild >= 575
                     ? "id name Kerbo 5.75"
                     : "id name Kerbo" + std::to_string(kBuild / 100) + "." + std::to_string(kBuild % 100),
                 "id author Vellacor"};
  for (const OptionLine& o : kOptionLines)
    if (kBuild >= o.first && kBuild <= o.last) lines.push_back(o.text);
  lines.push_back("uciok");
  return lines;
}
const Lines kHandshake = handshake_lines();

// From 5.17 lines before "uci" are dropped while the engine waits about 2 s for it; before,
// any other first line ends the program at once.
constexpr bool kWaitsForUci = kBuild >= 517;
// Every program reads whole lines up to 16383 characters. 5.18 on read through ConsoleInput,
// which drops a carriage return before the newline; the raw reader before keeps it, and
// its debug echo has a work text of 4096 characters.
constexpr bool kDropsCarriageReturn = kBuild >= 518;
constexpr size_t kEchoText = kBuild >= 518 ? CommandInput::kLineSize : 4096;

TEST(UciSession, HandshakeThenReadyThenQuit) {
  EngineProcess engine;
  EXPECT_EQ(engine.handshake(), kHandshake);
  engine.send("isready");
  EXPECT_EQ(engine.line(), "readyok");
  engine.send("quit");
  EXPECT_EQ(engine.remaining_lines(), Lines{});
  EXPECT_EQ(engine.wait_exit(), 0);
}

// The benchmark's command line ("Fen" positions results) came with 5.60; before, the
// arguments mean nothing and the program speaks UCI as usual.
TEST(UciSession, BenchmarkArgumentsOnlyWhereThereIsABenchmark) {
  const kerbo::TempFolder folder;
  const std::string missing = folder / "no_such_positions.txt";
  const std::string results = folder / "results.txt";
  EngineProcess engine({"Fen", missing, results});
  if (kBuild >= 560) {
    EXPECT_EQ(engine.remaining_lines(), Lines{"Erreur ouverture du fichier " + missing});
    EXPECT_EQ(engine.wait_exit(), 1);
    return;
  }
  EXPECT_EQ(engine.handshake(), kHandshake);
  engine.send("quit");
  EXPECT_EQ(engine.remaining_lines(), Lines{});
  EXPECT_EQ(engine.wait_exit(), 0);
}

// Under a file-size limit (`ulimit -f`) a write past it fails instead of ending the program:
// with its output sent to a file at the limit, or with room for a few bytes of it, the session
// runs to its end, and so does a benchmark whose results file cannot grow.
TEST(UciSession, WritesPastTheFileSizeLimitEndNoProgram) {
  using kerbo::ScratchDirectory;
  using kerbo::testing::run_with_output_to;
  ScratchDirectory dir;
  ScratchDirectory::write("input.txt", "uci\nisready\nquit\n");
  const std::string before = "earlier output\n";
  for (const rlim_t room : {0, 5}) {
    ScratchDirectory::write("output.txt", before);
    EXPECT_EQ(run_with_output_to({}, "input.txt", "output.txt", before.size() + room), std::optional<int>(0))
        << room;
    EXPECT_EQ(ScratchDirectory::read("output.txt"), (before + kHandshake[0]).substr(0, before.size() + room));
  }
  if (kBuild < 560) return;
  // Earlier results searched again, to the depth they hold.
  ScratchDirectory::write("earlier.txt", "03) 7 1234 0 (fen)8/8/4k3/8/4PK2/r7/8/7R w - - 0 1\n");
  EXPECT_TRUE(
      run_with_output_to({"Fen", "earlier.txt", "results.txt"}, "input.txt", "output.txt", 0).has_value())
      << "a signal ended the benchmark";
}

// Under an address-space limit too tight for the ticker thread's stack (the builds from 5.40),
// the program says it cannot start in one line and ends with its own code, never with an
// abort; a little more room and it runs. Limits too tight for the system to load the program
// at all end it before it has any say, as they end any program.
TEST(UciSession, AProgramThatCannotStartSaysSoAndEnds) {
  if (kerbo::testing::kAddressSpaceReserved) GTEST_SKIP() << "the sanitizer holds its address space";
  constexpr int kCannotStart = 3;
  // A thread's stack is reserved at the size of the stack limit: 8 MB, the usual one, leaves
  // megabytes of limits at which the program loads but cannot start its thread.
  rlimit stack{};
  ASSERT_EQ(getrlimit(RLIMIT_STACK, &stack), 0);
  const rlimit usual{rlim_t{8} << 20, stack.rlim_max};
  if (stack.rlim_max != RLIM_INFINITY && stack.rlim_max < usual.rlim_cur)
    GTEST_SKIP() << "a stack limit below 8 MB";
  ASSERT_EQ(setrlimit(RLIMIT_STACK, &usual), 0);
  bool refused = false, ran = false;
  for (uint64_t megabytes = 8; megabytes <= 64 && !ran; ++megabytes) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    EngineProcess limited(kerbo::testing::AddressSpaceLimit{megabytes * 1024}, {});
    limited.send("uci");
    limited.send("quit");
    const Lines lines = limited.remaining_lines();
    const std::optional<int> code = limited.wait_exit();
    ASSERT_TRUE(code.has_value());
    EXPECT_NE(*code, 128 + SIGABRT) << (lines.empty() ? "" : lines.front());
    if (*code == kCannotStart) {
      EXPECT_EQ(lines,
                Lines{"info string Kerbo cannot start: no ticker thread (Resource temporarily unavailable)"});
      refused = true;
    }
    ran = *code == 0 && !lines.empty() && lines.back() == "uciok";
  }
  setrlimit(RLIMIT_STACK, &stack);
  EXPECT_TRUE(ran) << "no limit up to 64 MB let the program run";
  EXPECT_EQ(refused, kerbo::build::kHasTicker);
}

TEST(UciSession, LinesBeforeUciAreDroppedUnanswered) {
  EngineProcess engine;
  engine.send("isready");
  engine.send("debug on");
  platform::sleep_ms(5);
  if (!kWaitsForUci) {
    EXPECT_EQ(engine.handshake(), Lines{});  // the first line was not "uci": the program has ended
    EXPECT_EQ(engine.wait_exit(), 0);
    return;
  }
  EXPECT_EQ(engine.handshake(), kHandshake);
  EXPECT_EQ(engine.answer("ucinewgame"), Lines{});  // debug mode was not switched on
}

TEST(UciSession, WithoutUciTheProgramEndsSilently) {
  EngineProcess engine;
  const uint32_t start = platform::tick_count_ms();
  engine.send("isready");  // input stays open: the engine gives up by itself
  EXPECT_EQ(engine.remaining_lines(), Lines{});
  EXPECT_EQ(engine.wait_exit(), 0);
  // The 2000 polls of at least 1 ms each begin after the line was sent: a little under
  // 2 s leaves room for the clock, and a program that gives up at once still fails.
  if (kWaitsForUci)
    EXPECT_GE(platform::tick_count_ms() - start, 1900u);
  else
    EXPECT_LT(platform::tick_count_ms() - start, 1900u);
}

TEST(UciSession, EndOfInputEndsTheProgramAsQuit) {
  {
    SCOPED_TRACE("before the handshake");
    EngineProcess engine;
    engine.close_input();
    const uint32_t start = platform::tick_count_ms();
    EXPECT_EQ(engine.remaining_lines(), Lines{});
    EXPECT_EQ(engine.wait_exit(), 0);
    EXPECT_LT(platform::tick_count_ms() - start, 1900u);  // no two-second wait for a "uci" that cannot come
  }
  {
    SCOPED_TRACE("after the handshake");
    EngineProcess engine;
    EXPECT_EQ(engine.handshake(), kHandshake);
    engine.send_raw("isready");  // last line without a newline still counts
    engine.close_input();
    EXPECT_EQ(engine.remaining_lines(), Lines{"readyok"});
    EXPECT_EQ(engine.wait_exit(), 0);
  }
  for (const char* go : {"go infinite", "go ponder wtime 60000 btime 60000"}) {
    SCOPED_TRACE(go);  // neither would end by itself: the end of input stops it
    EngineProcess engine;
    engine.handshake();
    engine.send("position startpos");
    engine.send(go);
    engine.close_input();
    const Lines lines = engine.remaining_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u) << lines.back();
    EXPECT_EQ(engine.wait_exit(), 0);
  }
  {
    SCOPED_TRACE("input redirected from a file");
    // Every program's tests run this at the same time: a file of its own for each.
    const kerbo::TempFolder folder;
    const std::string path = folder / "input.txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(kDropsCarriageReturn ? "uci\r\nisready\r\n" : "uci\nisready\n", f);
    std::fclose(f);
    EngineProcess engine({}, path.c_str());
    Lines expected = kHandshake;
    expected.push_back("readyok");
    EXPECT_EQ(engine.remaining_lines(), expected);
    EXPECT_EQ(engine.wait_exit(), 0);
  }
}

TEST(UciSession, DebugModeEchoesEveryLineAndAnswersUnknownOnes) {
  EngineProcess engine;
  engine.handshake();
  EXPECT_EQ(engine.answer("ucinewgame"), Lines{});
  EXPECT_EQ(engine.answer("go"), Lines{});  // no blank after "go": not a go command
  EXPECT_EQ(engine.answer("debug on"), Lines{"info string isready"});
  EXPECT_EQ(engine.answer("ucinewgame"),
            (Lines{"info string ucinewgame", "info string ??? ucinewgame", "info string isready"}));
  EXPECT_EQ(engine.answer("go"), (Lines{"info string go", "info string ??? go", "info string isready"}));
  EXPECT_EQ(engine.answer("stop now"),
            (Lines{"info string stop now", "info string ??? stop now", "info string isready"}));
  EXPECT_EQ(engine.answer("debug off"), Lines{"info string debug off"});
  EXPECT_EQ(engine.answer("ucinewgame"), Lines{});
}

// Long lines come whole, their answers bounded by their work texts; a line longer than the
// input takes is dropped whole, with a report and no echo (a piece of it could read as a
// command of its own).
TEST(UciSession, LongLinesComeWholeWithBoundedAnswers) {
  EngineProcess engine;
  engine.handshake();
  engine.answer("debug on");
  const std::string unknown = "info string ??? " + std::string(255 - 16, 'q');
  const size_t longest = CommandInput::kLineSize - 1;
  ASSERT_EQ(longest, 16383u);
  const auto echo = [](size_t length) {
    return "info string " + std::string(std::min(length, kEchoText - 13), 'q');
  };
  EXPECT_EQ(engine.answer(std::string(5000, 'q')), (Lines{echo(5000), unknown, "info string isready"}));
  EXPECT_EQ(engine.answer(std::string(longest, 'q')), (Lines{echo(longest), unknown, "info string isready"}));
  EXPECT_EQ(engine.answer(std::string(longest + 1, 'q') + "isready"),
            (Lines{"info string line ignored, longer than " + std::to_string(longest) +
                       " characters: " + std::string(40, 'q') + "...",
                   "info string isready"}));
}

// Lines that come together are handed out one by one; a line that comes in parts is
// handed out once it is whole; the last line without a newline counts.
TEST(UciSession, LinesInBurstsAndInParts) {
  EngineProcess engine;
  engine.handshake();
  engine.send_raw("isready\nisready\nisready\n");
  EXPECT_EQ(engine.lines_through("readyok").size(), 1u);
  EXPECT_EQ(engine.lines_through("readyok").size(), 1u);
  EXPECT_EQ(engine.lines_through("readyok").size(), 1u);
  engine.send_raw("isre");
  EXPECT_EQ(engine.line(200), std::nullopt);
  engine.send_raw("ady\nisready");
  EXPECT_EQ(engine.line(), "readyok");
  EXPECT_EQ(engine.line(200), std::nullopt);
  engine.close_input();
  EXPECT_EQ(engine.remaining_lines(), Lines{"readyok"});
  EXPECT_EQ(engine.wait_exit(), 0);
}

// The answers of a setoption line in debug mode, without the echoes of the lines sent.
Lines option_answer(EngineProcess& engine, const std::string& command) {
  Lines lines = engine.answer(command);
  std::erase(lines, "info string " + command);
  std::erase(lines, "info string isready");
  return lines;
}

// The debug answers by build: up to 5.12 only DrawScore answers, without the colon (and
// the options that came later are not there); from 5.15 every option but Clear Hash, with
// it. Before 5.17 every NalimovPath line sets the tables up and answers, the same path too.
TEST(UciSession, SetOptionAnswersInDebugMode) {
  EngineProcess engine;
  engine.handshake();
  engine.answer("debug on");
  const std::string long_path(400, 'p');
  const std::string long_answer = "info string NalimovPath : " + std::string(255 - 26, 'p');
  const struct {
    std::string command;
    Lines up_to_512, from_515, from_517;
  } cases[] = {
      {"setoption name Hash value 8", {}, {"info string Hash : 8 Mo"}, {"info string Hash : 8 Mo"}},
      {"setoption name Hash value 0", {}, {"info string Hash : 1 Mo"}, {"info string Hash : 1 Mo"}},
      {"setoption name hash value 64", {}, {}, {}},
      {"setoption name Hash 64", {}, {}, {}},
      {"setoption name DrawScore value -50",
       {"info string DrawScore -50"},
       {"info string DrawScore : -50"},
       {"info string DrawScore : -50"}},
      {"setoption name DrawScore value 5000",
       {"info string DrawScore 5000"},
       {"info string DrawScore : 5000"},
       {"info string DrawScore : 5000"}},  // no range test
      {"setoption name Nullmove value 9", {}, {"info string Nullmove : 9"}, {"info string Nullmove : 9"}},
      {"setoption name Nullmove value -1", {}, {"info string Nullmove : -1"}, {"info string Nullmove : -1"}},
      {"setoption name OwnBook value false",
       {},
       {"info string OwnBook : false"},
       {"info string OwnBook : false"}},
      {"setoption name OwnBook value False", {}, {}, {}},
      {"setoption name OwnBook value true",
       {},
       {"info string OwnBook : true"},
       {"info string OwnBook : true"}},
      {"setoption name Clear Hash", {}, {}, {}},
      {"setoption name MultiPV value 20", {}, {"info string MultiPV : 20"}, {"info string MultiPV : 20"}},
      {"setoption name NalimovCache value 4", {}, {}, {}},
      {"setoption name NalimovCache value 500",
       {},
       {"info string NalimovCache : 128 Mo"},
       {"info string NalimovCache : 128 Mo"}},
      {"setoption name NalimovCache value 128", {}, {}, {}},
      {"setoption name NalimovPath value c:\\", {}, {"info string NalimovPath : c:\\"}, {}},
      {"setoption name NalimovPath value /nonexistent/tb",
       {},
       {"info string NalimovPath : /nonexistent/tb"},
       {"info string NalimovPath : /nonexistent/tb"}},
      {"setoption name NalimovPath value /nonexistent/tb",
       {},
       {"info string NalimovPath : /nonexistent/tb"},
       {}},
      {"setoption name NalimovPath value " + long_path, {}, {long_answer}, {long_answer}},
  };
  for (const auto& c : cases) {
    const Lines& expected = kBuild >= 517 ? c.from_517 : kBuild >= 515 ? c.from_515 : c.up_to_512;
    EXPECT_EQ(option_answer(engine, c.command), expected) << c.command;
  }
}

// From 5.40 the CPU limit answers always, kept within its range; before, there is no such
// option.
TEST(UciSession, CpuLimitIsAnsweredAlwaysAndKeptInRange) {
  EngineProcess engine;
  engine.handshake();
  const bool has_option = kBuild >= 540;
  const auto cpu = [&](const char* value) {
    return has_option ? Lines{std::string("info string Cpu ") + value + " %"} : Lines{};
  };
  EXPECT_EQ(engine.answer("setoption name % CPU value 5"), cpu("100"));
  EXPECT_EQ(engine.answer("setoption name % CPU value 101"), cpu("100"));
  EXPECT_EQ(engine.answer("setoption name % CPU value 10"), cpu("10"));
  EXPECT_EQ(engine.answer("setoption name DrawScore value 10"), Lines{});  // the others only in debug mode
}

TEST(UciSession, GoWithMovesToGoAnnouncesItsTimes) {
  EngineProcess engine;
  engine.handshake();
  // The search then runs on; "stop" ends it, so that each "go" answers with its own lines.
  const Lines with_moves_to_go = engine.answer("go movestogo 40 wtime 62000 btime 62000");
  if (kBuild >= 515) {  // before, nothing is printed here
    ASSERT_FALSE(with_moves_to_go.empty());
    EXPECT_EQ(with_moves_to_go.front(), "info string temps = 1500 6000");
  } else {
    for (const std::string& line : with_moves_to_go)
      EXPECT_EQ(line.rfind("info string temps", 0), std::string::npos) << line;
  }
  engine.send("stop");
  read_through_prefix(engine, "bestmove ");
  for (const std::string& line : engine.answer("go wtime 62000 btime 62000"))
    EXPECT_EQ(line.rfind("info string temps", 0), std::string::npos) << line;
  engine.send("stop");
}

}  // namespace
