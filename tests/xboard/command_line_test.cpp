// The command line of the xboard programs: the build name, the settings print, the test
// suite, the replay and the single-position search, with their exit codes and log lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/detached_process.h"
#include "support/memory_limit.h"
#include "support/pattern.h"
#include "support/xboard_program.h"
#include "xboard/entry.h"

namespace kerbo {
namespace {

using testing::DetachedProcess;
using testing::kVersion;
using testing::lines_of;
using testing::Match;
using testing::Pattern;

struct ProgramRun {
  int code = -1;
  std::string out;
};

// The program with no terminal: no key can come, and no wait may hang.
ProgramRun run(const std::vector<std::string>& args) {
  DetachedProcess p(args, false);
  EXPECT_TRUE(p.started());
  ProgramRun r;
  r.code = p.wait_exit().value_or(-1);
  r.out = p.output();
  return r;
}

std::string settings_print(int hash, int draw, bool book, bool resign, const std::string& path) {
  std::string s = kVersion + "\n";
  s += "HashTable .... : " + std::to_string(hash) + "Mo\n";
  s += "DrawValue .... : " + std::to_string(draw) + "\n";
  s += std::string("EnableBook ... : ") + (book ? "True" : "False") + "\n";
  s += std::string("EnableResign . : ") + (resign ? "True" : "False") + "\n";
  return s + "PathTB ....... : " + path + "\n";
}

TEST(XbCommandLine, BuildNameAndSettings) {
  ScratchDirectory dir;
  ProgramRun r = run({});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, kVersion + "\n");
  r = run({"help"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, settings_print(4, 0, true, true, ""));
  // The settings file as the user wrote it on a system that does not tell case apart.
  ScratchDirectory::write("KERBO.INI",
                          "SIZE_HT=16\nDRAW_VALUE=-10\nENABLE_BOOK FALSE\nENABLE_RESIGN=FALSE\n"
                          "PATH_TB=\"C:\\tb\\nalimov\"\n");
  r = run({"Xboard"});  // the words are told apart by case
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, settings_print(16, -10, false, false, "C:\\tb\\nalimov"));
  // A mode word does not create the log it has no line for.
  EXPECT_FALSE(std::filesystem::exists("Kerbo.log"));
}

TEST(XbCommandLine, TestSuite) {
  ScratchDirectory dir;
  ProgramRun r = run({"fen"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, kVersion + "\n");
  r = run({"fen", "missing.epd"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "Erreur ouverture missing.epd\n");
  ScratchDirectory::write(
      "suite.epd",
      "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - bm Qxf7#; id \"mate\";\n"
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - id \"start\";\n"
      "6k1/5ppp/8/8/8/8/8/R5K1 b - - id \"black to move\";\n"
      "4k3/8/8/8/8/8/8/4K3 x - id \"no side\";\n"
      "6k1/8/8/8/8/8/8/R5K1 w - - id \"never reached\";\n");
  r = run({"fen", "suite.epd", "/x=1"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, kVersion + "\n");
  r = run({"fen", "suite.epd", "/t=60", "/p=3"});  // the later option of a kind counts
  EXPECT_EQ(r.code, 0);
  const std::vector<std::string> log = lines_of(ScratchDirectory::read("Kerbo.log"));
  ASSERT_EQ(log.size(), 4u) << ScratchDirectory::read("Kerbo.log");
  EXPECT_EQ(log[0], kVersion + " (ht=4Mo)");
  EXPECT_TRUE(
      Pattern(R"( [1-3]\)  2999[0-9]    [0-9]\.[0-9]{2}s +[0-9]+ Qxf7 {6}KQkq - bm Qxf7#; id "mate";)")
          .matches(log[1]))
      << log[1];
  EXPECT_TRUE(
      Pattern(R"( 3\) +-?[0-9]+ +[0-9]+\.[0-9]{2}s +[0-9]+ [a-hKQRBNo][-a-h1-8xQRBNo]* +KQkq - id "start";)")
          .matches(log[2]))
      << log[2];
  EXPECT_NE(log[3].find("id \"black to move\";"), std::string::npos);
  // The console shows every line read, and the search's lines ending in carriage returns.
  EXPECT_NE(r.out.find("id \"no side\";"), std::string::npos);
  EXPECT_EQ(r.out.find("never reached"), std::string::npos);
  EXPECT_NE(r.out.find('\r'), std::string::npos);
}

// A board the engine cannot take is passed over with its reason, and the suite goes on.
TEST(XbCommandLine, TestSuitePassesOverBoardsTheEngineCannotTake) {
  ScratchDirectory dir;
  std::filesystem::create_directory("Suites");
  ScratchDirectory::write("Suites/Kings.EPD",
                          "4k3/8/8/8/8/8/8/P3K3 w - - id \"pawn on a1\";\n"
                          "RRRRRRRR/RRRRRRRR/R7/8/8/8/8/K6k w - - id \"too many men\";\n"
                          "6k1/8/8/8/8/8/8/R5K1 w - - id \"after them\";\n");
  // The file named as on the system the suites come from: '\' and another case.
  const ProgramRun r = run({"fen", "suites\\kings.epd", "/p=2"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("id \"pawn on a1\";\nRefused position: pawn on the first or last rank\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("id \"too many men\";\nRefused position: more than 16 white men\n"), std::string::npos)
      << r.out;
  const std::vector<std::string> log = lines_of(ScratchDirectory::read("Kerbo.log"));
  ASSERT_EQ(log.size(), 2u) << ScratchDirectory::read("Kerbo.log");  // the header and the last line's result
  EXPECT_NE(log[1].find("id \"after them\";"), std::string::npos) << log[1];
}

// A SIZE_HT beyond the memory the program may take is said in one line naming the block
// it searches with instead: the size halved until a block can be had (256, 128, 64, ...);
// the search has that block: its result line is that of a program given that size.
TEST(XbCommandLine, ASizeHtTheMachineCannotGiveLeavesATableAndSaysSo) {
  if (!kXbModesResetTable) GTEST_SKIP() << "the 4.2x test modes search without a table";
  ScratchDirectory dir;
  ScratchDirectory::write("suite.epd",
                          "r1bqkb1r/pp3ppp/2nppn2/8/3NP3/2N5/PPP1BPPP/R1BQK2R w KQkq - id \"x\";\n");
  ScratchDirectory::write("Kerbo.ini", "SIZE_HT=256\n");
  DetachedProcess limited({"fen", "suite.epd", "/p=4"}, false, false, false,
                          testing::AddressSpaceLimit{120000});
  ASSERT_EQ(limited.wait_exit(), 0);
  // The line comes first, from the table's set-up before the suite.
  const std::vector<std::string> out = lines_of(limited.output());
  ASSERT_FALSE(out.empty());
  const Match m = Pattern(R"(SIZE_HT 256Mo cannot be allocated: table of ([0-9]+)Mo in use)").match(out[0]);
  ASSERT_TRUE(m) << limited.output();
  const int got = std::stoi(m[1]);
  EXPECT_TRUE(got > 0 && got < 256 && 256 % got == 0) << got;
  // The result line without its time (depth and score, then nodes, move and the rest).
  const auto result = [] {
    const std::vector<std::string> log = lines_of(ScratchDirectory::read("Kerbo.log"));
    return log.size() == 2 ? log[1].substr(0, 11) + log[1].substr(20)
                           : "no result: " + ScratchDirectory::read("Kerbo.log");
  };
  const std::string searched = result();
  std::filesystem::remove("Kerbo.log");
  ScratchDirectory::write("Kerbo.ini", "SIZE_HT=" + m[1] + "\n");
  const ProgramRun given = run({"fen", "suite.epd", "/p=4"});
  EXPECT_EQ(given.code, 0);
  EXPECT_EQ(given.out.find("cannot be allocated"), std::string::npos);
  EXPECT_EQ(searched, result());
}

TEST(XbCommandLine, Replay) {
  ScratchDirectory dir;
  ScratchDirectory::write("game.txt", "e2e4\ne7e5\ng1f3\n");
  ProgramRun r = run({"gam", "game.txt"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, kVersion + "\n");
  r = run({"gam", "missing.txt", "/p=2"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, settings_print(4, 0, true, true, ""));

  r = run({"gam", "game.txt", "/p=2"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.substr(0, 1), ".");
  std::vector<std::string> log = lines_of(ScratchDirectory::read("Kerbo.log"));
  ASSERT_EQ(log.size(), 5u) << ScratchDirectory::read("Kerbo.log");
  EXPECT_EQ(log[0], kVersion + " (ht=4Mo)");
  const char* played[] = {"e2e4 ", "e7e5 ", "g1f3 "};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(log[1 + i].substr(0, 7), std::string(played[i]) + "  ") << log[1 + i];
    EXPECT_TRUE(
        Pattern(
            R"([a-h][1-8][a-h][1-8][ NBRQ]  [a-h][1-8][a-h][1-8][ NBRQ]  [- 0-9]{6}  [ 0-9]{3}[0-9]\.[0-9]{2}s [ 0-9]{9}[0-9])")
            .matches(log[1 + i]))
        << log[1 + i];
  }
  EXPECT_TRUE(Pattern(R"( {20}[ 0-9]{3}[0-9]\.[0-9]{2}s [ 0-9]{9}[0-9])").matches(log[4])) << log[4];

  // A move that is not legal, and a game that ends in mate.
  struct Case {
    const char* game;
    const char* end;
  };
  const Case cases[] = {{"e2e4\ne2e5\n", "badmove\n"}, {"f2f3\ne7e5\ng2g4\nd8h4\na2a3\n", "mat"}};
  for (const Case& c : cases) {
    ScratchDirectory::write("game.txt", c.game);
    r = run({"gam", "game.txt", "/p=1"});
    EXPECT_EQ(r.code, 0) << c.game;
    const std::string end = c.end;
    EXPECT_TRUE(r.out.size() >= end.size() && r.out.compare(r.out.size() - end.size(), end.size(), end) == 0)
        << c.game << r.out;
  }
  // A line without a move ends the game there.
  std::filesystem::remove("Kerbo.log");
  ScratchDirectory::write("game.txt", "e2e4\n\ne7e5\n");
  r = run({"gam", "game.txt", "/p=1"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(lines_of(ScratchDirectory::read("Kerbo.log")).size(), 3u);
  // A line longer than the room is one line, a NUL in it too: its rest, a move just behind
  // the room, is passed over.
  std::filesystem::remove("Kerbo.log");
  ScratchDirectory::write("game.txt", std::string("e2e4\0", 5) + std::string(250, ' ') + "e7e5\n");
  r = run({"gam", "game.txt", "/p=1"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(lines_of(ScratchDirectory::read("Kerbo.log")).size(), 3u);
}

TEST(XbCommandLine, SinglePosition) {
  ScratchDirectory dir;
  ProgramRun r = run({"TOLVIRAN.EPD"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "");
  // A mate (in one, by either rook) ends the search by itself; with no terminal no ESC is
  // waited for.
  ScratchDirectory::write("TOLVIRAN.EPD", "6k1/5ppp/8/8/8/8/5PPP/R3R1K1 w - - bm Re8+;\nrest ignored\n");
  r = run({"TOLVIRAN.EPD"});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(Pattern("29998 .*R[ae]8").search(r.out)) << r.out;
  EXPECT_FALSE(std::filesystem::exists("Kerbo.log"));
}

TEST(XbCommandLine, SinglePositionWaitsForEscapeOnTheTerminal) {
  ScratchDirectory dir;
  ScratchDirectory::write("tolviran.epd", "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8#;\n");
  DetachedProcess p({"TOLVIRAN.EPD"}, true);
  ASSERT_TRUE(p.started());
  ASSERT_TRUE(p.read_until("Ra8")) << p.output();
  ::usleep(300 * 1000);
  EXPECT_TRUE(p.running());
  ASSERT_TRUE(p.type(" x"));  // other keys go by
  ::usleep(300 * 1000);
  EXPECT_TRUE(p.running());
  ASSERT_TRUE(p.type("\x1b"));
  EXPECT_EQ(p.wait_exit(), 0);
}

TEST(XbCommandLine, TestSuiteKeysOnTheTerminal) {
  // No limits: space ends the search of a position, ESC the run (without its result line).
  ScratchDirectory dir;
  ScratchDirectory::write("suite.epd",
                          "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - id \"one\";\n"
                          "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - id \"two\";\n"
                          "6k1/8/8/8/8/8/8/R5K1 w - - id \"never reached\";\n");
  DetachedProcess p({"fen", "suite.epd"}, true);
  ASSERT_TRUE(p.started());
  ASSERT_TRUE(p.read_until("\r")) << p.output();  // the first position is searched
  ::usleep(300 * 1000);
  ASSERT_TRUE(p.type(" "));
  ASSERT_TRUE(p.read_until("id \"two\"")) << p.output();
  ::usleep(300 * 1000);
  ASSERT_TRUE(p.type("\x1b"));
  EXPECT_EQ(p.wait_exit(), 0);
  EXPECT_EQ(p.output().find("never reached"), std::string::npos);
  const std::vector<std::string> log = lines_of(ScratchDirectory::read("Kerbo.log"));
  ASSERT_EQ(log.size(), 2u) << ScratchDirectory::read("Kerbo.log");
  EXPECT_NE(log[1].find("id \"one\";"), std::string::npos) << log[1];
}

TEST(XbCommandLine, NoKeysInTheBackgroundOfTheTerminal) {
  // A job in the background may not read its terminal nor set its mode (it would be
  // stopped): it runs as without a terminal.
  ScratchDirectory dir;
  ScratchDirectory::write("tolviran.epd", "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8#;\n");
  DetachedProcess p({"TOLVIRAN.EPD"}, true, true);
  ASSERT_TRUE(p.started());
  EXPECT_EQ(p.wait_exit(10000), 0) << p.output();
  EXPECT_NE(p.output().find("Ra8"), std::string::npos) << p.output();
}

}  // namespace
}  // namespace kerbo
