// The program as an interface sees it: lines in, lines out over pipes.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine_process.h"
#include "platform/clock.h"
#include "uci/console_input.h"

namespace {

using kerbo::ConsoleInput;
using kerbo::testing::EngineProcess;
using Lines = std::vector<std::string>;

// Reads lines up to one that starts with `prefix` (or the end of the output).
void read_through_prefix(EngineProcess& engine, const std::string& prefix) {
  // An empty optional ends the loop as well, so the caller is not told whether the prefix was
  // found.
  while (std::optional<std::string> line = engine.line())
    if (line->rfind(prefix, 0) == 0) return;
}
namespace platform = kerbo::platform;

// Tests compare this list whole and in order, so a new option, a changed default or a moved line
// in the engine's answer must be matched here.
const Lines kHandshake = {
    "id name Kerbo 5.75",
    "id author Vellacor",
    "option name Hash type spin default 4 min 1 max 1024",
    "option name NalimovCache type spin default 4 min 1 max 128",
    "option name NalimovPath type string default c:\\",
    "option name OwnBook type check default true",
    "option name DrawScore type spin default 0 min -1000 max 1000",
    "option name Nullmove type spin default 3 min 0 max 4",
    "option name Clear Hash type button",
    "option name MultiPV type spin default 1 min 1 max 16",
    "option name % CPU type spin default 100 min 10 max 100",
    "uciok",
};

TEST(UciSession, HandshakeThenReadyThenQuit) {
  EngineProcess engine;
  EXPECT_EQ(engine.handshake(), kHandshake);
  engine.send("isready");
  EXPECT_EQ(engine.line(), "readyok");
  engine.send("quit");
  // The output is read to its end before the exit code is asked for: an engine blocked on a full
  // pipe could not exit.
  EXPECT_EQ(engine.remaining_lines(), Lines{});
  EXPECT_EQ(engine.wait_exit(), 0);
}

TEST(UciSession, LinesBeforeUciAreDroppedUnanswered) {
  EngineProcess engine;
  engine.send("isready");
  engine.send("debug on");
  // Gives the engine time to meet the two lines by themselves before "uci" follows them into the
  // pipe.
  platform::sleep_ms(5);
  EXPECT_EQ(engine.handshake(), kHandshake);
  EXPECT_EQ(engine.answer("ucinewgame"), Lines{});  // debug mode was not switched on
}

TEST(UciSession, WithoutUciTheProgramEndsSilently) {
  EngineProcess engine;
  const uint32_t start = platform::tick_count_ms();
  engine.send("isready");  // input stays open: the engine gives up by itself
  // Returns once the engine's output ends, so the time checked below spans the engine's whole
  // wait; the empty list also shows that "isready" got no "readyok".
  EXPECT_EQ(engine.remaining_lines(), Lines{});
  EXPECT_EQ(engine.wait_exit(), 0);
  EXPECT_GE(platform::tick_count_ms() - start, 2000u);
}

TEST(UciSession, EndOfInputEndsTheProgramAsQuit) {
  {
    SCOPED_TRACE("before the handshake");
    EngineProcess engine;
    engine.close_input();
    const uint32_t start = platform::tick_count_ms();
    EXPECT_EQ(engine.remaining_lines(), Lines{});
    EXPECT_EQ(engine.wait_exit(), 0);
    // The bound lies between an immediate end and the 2000 ms that the test above requires of an
    // engine whose input stays open.
    EXPECT_LT(platform::tick_count_ms() - start, 1500u);  // no two-second wait for a "uci" that cannot come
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
    // Takes the handshake lines out of the output, so that the lines collected below belong to the
    // search.
    engine.handshake();
    engine.send("position startpos");
    engine.send(go);
    engine.close_input();
    const Lines lines = engine.remaining_lines();
    // Has to be an ASSERT: back() on an empty vector is undefined, so the test must stop here.
    ASSERT_FALSE(lines.empty());
    // How many info lines precede the move depends on the search, so only the last line is
    // checked.
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u) << lines.back();
    EXPECT_EQ(engine.wait_exit(), 0);
  }
  {
    SCOPED_TRACE("input redirected from a file");
    const std::string path = ::testing::TempDir() + "kerbo_session_input.txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The "wb" mode keeps these bytes as written. The carriage returns must be dropped by the
    // engine, or "uci\r" would not count as "uci". There is no "quit": the end of the file ends
    // the program.
    std::fputs("uci\r\nisready\r\n", f);
    std::fclose(f);
    EngineProcess engine({}, path.c_str());
    Lines expected = kHandshake;
    expected.push_back("readyok");
    EXPECT_EQ(engine.remaining_lines(), expected);
    EXPECT_EQ(engine.wait_exit(), 0);
    std::remove(path.c_str());
  }
}

TEST(UciSession, DebugModeEchoesEveryLineAndAnswersUnknownOnes) {
  EngineProcess engine;
  engine.handshake();
  EXPECT_EQ(engine.answer("ucinewgame"), Lines{});
  EXPECT_EQ(engine.answer("go"), Lines{});  // no blank after "go": not a go command
  // The answers show that answer() sends an "isready" after the command and leaves out the
  // "readyok". "debug on" arrives while the mode is still off and is not echoed, but the "isready"
  // behind it is.
  EXPECT_EQ(engine.answer("debug on"), Lines{"info string isready"});
  EXPECT_EQ(engine.answer("ucinewgame"),
            (Lines{"info string ucinewgame", "info string ??? ucinewgame", "info string isready"}));
  EXPECT_EQ(engine.answer("go"), (Lines{"info string go", "info string ??? go", "info string isready"}));
  EXPECT_EQ(engine.answer("stop now"), (Lines{"info string stop now", "info string ??? stop now", "info string isready"}));
  // The reverse of "debug on": this line is echoed because the mode is still on when it arrives,
  // and the "isready" after it is not.
  EXPECT_EQ(engine.answer("debug off"), Lines{"info string debug off"});
  EXPECT_EQ(engine.answer("ucinewgame"), Lines{});
}

// Long lines come whole, their answers bounded by their work texts; a line longer than the
// input takes is dropped whole, with a report and no echo.
TEST(UciSession, LongLinesComeWholeWithBoundedAnswers) {
  EngineProcess engine;
  engine.handshake();
  engine.answer("debug on");
  const size_t longest = ConsoleInput::kLineSize - 1;
  EXPECT_EQ(engine.answer(std::string(5000, 'q')),
            (Lines{"info string " + std::string(5000, 'q'), "info string ??? " + std::string(255 - 16, 'q'),
                   "info string isready"}));
  // The lead "info string " takes 12 characters, so the echo loses the last 12 of the line and is
  // itself exactly as long as the longest line.
  EXPECT_EQ(engine.answer(std::string(longest, 'q')),
            (Lines{"info string " + std::string(longest - 12, 'q'),  // echo cut to its work text
                   "info string ??? " + std::string(255 - 16, 'q'), "info string isready"}));
  EXPECT_EQ(engine.answer(std::string(longest + 1, 'q')),
            (Lines{"info string line ignored, longer than " + std::to_string(longest) +
                       " characters: " + std::string(40, 'q') + "...",
                   "info string isready"}));
}

// The answers of a setoption line in debug mode, without the echoes of the lines sent.
Lines option_answer(EngineProcess& engine, const std::string& command) {
  // Only lines equal to the whole text are erased. For "setoption name DrawScore value -50" the
  // echo and the "isready" line go, and "info string DrawScore : -50" stays.
  Lines lines = engine.answer(command);
  std::erase(lines, "info string " + command);
  std::erase(lines, "info string isready");
  return lines;
}

TEST(UciSession, SetOptionAnswersInDebugMode) {
  EngineProcess engine;
  engine.handshake();
  engine.answer("debug on");
  // Longer than an answer can hold: "info string NalimovPath : " takes 26 of the 255 characters,
  // leaving room for 229 of the 400.
  const std::string long_path(400, 'p');
  // The cases share one engine and run in order, each starting from the values left by those
  // before. NalimovCache 4 is silent because 4 is the start value; 500 is lowered to 128 and
  // answered; 128 is then silent because it is already set. The repeated NalimovPath works the
  // same way, so moving a case can change its answer. An empty list stands both for a text that
  // matches no option, as "hash", and for one that is taken without an answer, as "Clear Hash".
  const struct {
    std::string command;
    Lines answer;
  } cases[] = {
      {"setoption name Hash value 8", {"info string Hash : 8 Mo"}},
      {"setoption name Hash value 0", {"info string Hash : 1 Mo"}},
      {"setoption name hash value 64", {}},
      {"setoption name Hash 64", {}},
      {"setoption name DrawScore value -50", {"info string DrawScore : -50"}},
      {"setoption name DrawScore value 5000", {"info string DrawScore : 5000"}},  // no range test
      {"setoption name Nullmove value 9", {"info string Nullmove : 9"}},
      {"setoption name Nullmove value -1", {"info string Nullmove : -1"}},
      {"setoption name OwnBook value false", {"info string OwnBook : false"}},
      {"setoption name OwnBook value False", {}},
      {"setoption name OwnBook value true", {"info string OwnBook : true"}},
      {"setoption name Clear Hash", {}},
      {"setoption name MultiPV value 20", {"info string MultiPV : 20"}},
      {"setoption name NalimovCache value 4", {}},
      {"setoption name NalimovCache value 500", {"info string NalimovCache : 128 Mo"}},
      {"setoption name NalimovCache value 128", {}},
      {"setoption name NalimovPath value c:\\", {}},
      {"setoption name NalimovPath value /nonexistent/tb", {"info string NalimovPath : /nonexistent/tb"}},
      {"setoption name NalimovPath value /nonexistent/tb", {}},
      {"setoption name NalimovPath value " + long_path, {"info string NalimovPath : " + std::string(255 - 26, 'p')}},
      {"setoption name % CPU value 50", {"info string Cpu 50 %"}},
  };
  for (const auto& c : cases) EXPECT_EQ(option_answer(engine, c.command), c.answer) << c.command;
}

TEST(UciSession, CpuLimitIsAnsweredAlwaysAndKeptInRange) {
  EngineProcess engine;
  engine.handshake();
  // A value below the minimum of 10 is not raised to 10 but gives the full 100, unlike Hash and
  // NalimovCache, where 0 becomes 1. The value 10 itself is accepted.
  EXPECT_EQ(engine.answer("setoption name % CPU value 5"), Lines{"info string Cpu 100 %"});
  EXPECT_EQ(engine.answer("setoption name % CPU value 101"), Lines{"info string Cpu 100 %"});
  EXPECT_EQ(engine.answer("setoption name % CPU value 10"), Lines{"info string Cpu 10 %"});
  EXPECT_EQ(engine.answer("setoption name DrawScore value 10"), Lines{});  // the others only in debug mode
}

TEST(UciSession, GoWithMovesToGoAnnouncesItsTimes) {
  EngineProcess engine;
  engine.handshake();
  // The search then runs on; "stop" ends it, so that each "go" answers with its own lines.
  const Lines with_moves_to_go = engine.answer("go movestogo 40 wtime 62000 btime 62000");
  // front() below needs at least one line, so an empty answer must stop the test here.
  ASSERT_FALSE(with_moves_to_go.empty());
  EXPECT_EQ(with_moves_to_go.front(), "info string temps = 1500 6000");
  engine.send("stop");
  // Without this, late lines of the first search, its "bestmove" among them, would be collected as
  // part of the next answer.
  read_through_prefix(engine, "bestmove ");
  // Without "movestogo" no times are announced; the other lines the search prints are let through
  // unchecked.
  for (const std::string& line : engine.answer("go wtime 62000 btime 62000"))
    EXPECT_EQ(line.rfind("info string temps", 0), std::string::npos) << line;
  engine.send("stop");
}

}  // namespace
