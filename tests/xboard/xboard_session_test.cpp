// The xboard protocol over pipes, as the interface drives the program: each command by its
// effect, the moves both ways, results and draw claims, thinking lines and the log.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "support/blocking_files.h"
#include "support/engine_process.h"
#include "platform/clock.h"
#include "support/file_size_limit.h"
#include "support/pattern.h"
#include "xboard/command_input.h"
#include "xboard/game_record.h"
#include "xboard/search_control.h"
#include "xboard/thinking_output.h"
#include "support/xboard_program.h"

namespace kerbo {
namespace {

using testing::count_matching;
using testing::EngineProcess;
using testing::kVersion;
using testing::lines_of;
using testing::Pattern;

// A clock of one second: the engine moves after a few plies of search.
constexpr const char* kShortClock = "time 100\notim 100\n";

// The number an engine's move is sent with, at the ply it is played at.
int engine_move_number(int ply) { return kXbRecordsBeforeSending ? (ply + 3) / 2 : (ply + 2) / 2; }

const Pattern kEngineMove(R"([0-9]+\. \.\.\. [a-h][1-8][a-h][1-8][ NBRQ])");
// A thinking line for the interface: depth, score, time, nodes and the line.
const Pattern kThinkingLine(R"([0-9]+ -?[0-9]+ [0-9]+ [0-9]+ .*)");

// A Kerbo.boo record of a position written as a FEN board and side: the occupancy, the
// men's piece codes two to a byte in square order, the castling and side flags, no e.p.
// square, then the weight.
std::string book_record(const std::string& board, bool black_to_move, int32_t weight) {
  int codes[64] = {};
  const std::string letters = " PNBRQK";
  int square = 56;
  for (const char c : board) {
    if (c == '/')
      square -= 16;
    else if (c >= '1' && c <= '8')
      square += c - '0';
    else
      codes[square++] =
          static_cast<int>(letters.find(static_cast<char>(std::toupper(c)))) + (std::islower(c) ? 8 : 0);
  }
  std::string key(28, '\0');
  for (int s = 0, men = 0; s < 64; ++s) {
    if (codes[s] == 0) continue;
    key[static_cast<std::size_t>(s / 8)] |= static_cast<char>(1 << (s % 8));
    key[static_cast<std::size_t>(8 + men / 2)] |= static_cast<char>(codes[s] << (4 * (men % 2)));
    ++men;
  }
  key[24] = static_cast<char>(0x0f | (black_to_move ? 0x10 : 0));  // all four castlings
  for (int i = 0; i < 4; ++i) key += static_cast<char>((static_cast<uint32_t>(weight) >> (8 * i)) & 0xff);
  return key;
}

// The records sorted as the file keeps them: the greatest key first.
std::string book_file(std::vector<std::string> records) {
  std::sort(records.begin(), records.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(
        b.begin(), b.begin() + 28, a.begin(), a.begin() + 28,
        [](char x, char y) { return static_cast<uint8_t>(x) < static_cast<uint8_t>(y); });
  });
  std::string bytes;
  for (const std::string& r : records) bytes += r;
  return bytes;
}

// Lines up to and including `last`; a program that repeats a line without end gives up
// after a bounded number of them.
std::vector<std::string> lines_through(EngineProcess& p, const std::string& last, std::size_t most = 40) {
  std::vector<std::string> lines;
  while (lines.size() < most) {
    const std::optional<std::string> line = p.line();
    if (!line) break;
    lines.push_back(*line);
    if (*line == last) break;
  }
  return lines;
}

class XbSession : public ::testing::Test {
 protected:
  // The lines of a whole session: the commands, then the end of input, which ends it as
  // "quit" would (exit code 1).
  std::vector<std::string> session(const std::string& commands) {
    EngineProcess p({"xboard"});
    p.send_raw(commands);
    p.close_input();
    std::vector<std::string> lines = p.remaining_lines();
    EXPECT_EQ(p.wait_exit(), 1) << commands;
    return lines;
  }
  // The first n lines the commands bring while the input stays open (fewer when they do not
  // come within timeout_ms each), then the end of the session.
  std::vector<std::string> first_lines(const std::string& commands, std::size_t n,
                                       uint32_t timeout_ms = EngineProcess::kAnswerMs) {
    EngineProcess p({"xboard"});
    p.send_raw(commands);
    std::vector<std::string> lines;
    while (lines.size() < n) {
      std::optional<std::string> line = p.line(timeout_ms);
      if (!line) break;
      lines.push_back(*line);
    }
    p.close_input();
    EXPECT_EQ(p.wait_exit(), 1) << commands;
    return lines;
  }

  ScratchDirectory dir_;
};

TEST_F(XbSession, VersionUnknownCommandsAndQuit) {
  EXPECT_EQ(session("xboard\nprotover 2\nrandom\ndraw\nresult 1-0 {White mates}\n"),
            (std::vector<std::string>{kVersion, "Error (unknown command): protover 2", ""}));
  // Nothing to read at all, and "quit" with input still open.
  EXPECT_TRUE(session("").empty());
  EngineProcess p({"xboard"});
  p.send("quit");
  EXPECT_EQ(p.wait_exit(), 1);
}

TEST_F(XbSession, LongLinesAreNeverReadInPieces) {
  // A line of the reader's room is whole; a longer one is dropped with its error, and no
  // piece of it reads as a move or as "quit".
  const std::string longest(kXbRawInput.line_size - 1, 'q');
  const std::string too_long = "e2e4" + std::string(kXbRawInput.line_size - 5, ' ') + "quit";
  EXPECT_EQ(
      session(longest + "\n" + too_long + "\nnew\nforce\ne2e4\n"),
      (std::vector<std::string>{"Error (unknown command): " + longest, "",
                                "Error (line too long): e2e4" + std::string(36, ' ') + "...", "1. e2e4 "}));
}

TEST_F(XbSession, MovesFromTheInterface) {
  // After "new" the engine plays Black and waits for the clocks: moves are echoed only.
  EXPECT_EQ(session("new\ne2e4\ne2e4\nE7E5\nh1h3\ng1\n"),
            (std::vector<std::string>{"1. e2e4 ", "Illegal move: e2e4 ", "1. e7e5 ", "Illegal move: h1h3 ",
                                      "Error (unknown command): g1", ""}));
  // "new" starts the game again; "force" lets both sides' moves through.
  EXPECT_EQ(session("new\ne2e4\nnew\nforce\ne2e4\ne7e5\ng1f3\n"),
            (std::vector<std::string>{"1. e2e4 ", "1. e2e4 ", "1. e7e5 ", "2. g1f3 "}));
  // "undo" takes the last ply back, never past the start.
  EXPECT_EQ(session("new\nforce\nundo\ne2e4\nundo\nundo\ne2e4\n"),
            (std::vector<std::string>{"1. e2e4 ", "1. e2e4 "}));
}

TEST_F(XbSession, TheEnginePlaysItsSide) {
  // "black": the engine plays White; the clock command lets it think.
  std::vector<std::string> lines = first_lines(std::string("new\nblack\n") + kShortClock, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(kEngineMove.matches(lines[0])) << lines[0];
  EXPECT_EQ(lines[0].substr(0, 7), std::to_string(engine_move_number(0)) + ". ... ");
  // "white": the engine plays Black, and White is to move.
  EXPECT_TRUE(first_lines(std::string("new\nwhite\n") + kShortClock, 1, 1500).empty());
  // The answer to a move, and "go" for the side to move after "force".
  lines = session(std::string("new\n") + kShortClock + "e2e4\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "1. e2e4 ");
  EXPECT_EQ(lines[1].substr(0, 7), std::to_string(engine_move_number(1)) + ". ... ");
  lines = first_lines(std::string("new\nforce\ne2e4\ne7e5\n") + kShortClock + "go\n", 3);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(kEngineMove.matches(lines[2])) << lines[2];
  EXPECT_EQ(lines[2].substr(0, 7), std::to_string(engine_move_number(2)) + ". ... ");
}

// Levels whose base is below zero, in minutes or in seconds, with one second on the clock:
// the engine moves on its clock, not on a period wrapped round to weeks. One game each.
TEST_F(XbSession, NegativeLevelsAreAnsweredWithinTheClock) {
  constexpr uint32_t kClockMs = 1000;  // "time 100"
  EngineProcess p({"xboard"});
  p.send("xboard");
  ASSERT_EQ(p.line(), kVersion);  // the program is up: only the searches are timed
  for (const char* level : {"level 1 -5 0", "level 1 0:-30 0", "level 2 -1 0", "level 40 -2147483648 0"}) {
    SCOPED_TRACE(level);
    const uint32_t start = platform::tick_count_ms();
    p.send(std::string("new\npost\n") + level + "\ntime 100\notim 100\ngo");
    std::optional<std::string> line;
    for (uint32_t spent = 0; spent < kClockMs; spent = platform::tick_count_ms() - start) {
      line = p.line(kClockMs - spent);
      if (!line || kEngineMove.matches(*line)) break;
    }
    EXPECT_TRUE(line && kEngineMove.matches(*line)) << "no move within the clock";
    EXPECT_LT(platform::tick_count_ms() - start, kClockMs);
  }
  p.send("quit");
  EXPECT_EQ(p.wait_exit(), 1);
}

TEST_F(XbSession, RemoveGoesBackToTheOpponentsTurn) {
  EngineProcess p({"xboard"});
  p.send(std::string("new\n") + kShortClock + "e2e4");
  EXPECT_EQ(p.line(), "1. e2e4 ");
  const std::optional<std::string> answer = p.line();
  ASSERT_TRUE(answer && kEngineMove.matches(*answer)) << answer.value_or("none");
  // Back before White's move: e2e4 is legal again, and d2d4 the other way round.
  p.send("remove\nforce\nd2d4");
  EXPECT_EQ(p.line(), "1. d2d4 ");
  p.close_input();
  EXPECT_EQ(p.wait_exit(), 1);
}

TEST_F(XbSession, EditSetsUpAPosition) {
  // A mate in one for White, found by the engine after "go".
  const std::string mate =
      std::string("new\nedit\n#\nKg1\nQa1\nc\nKg8\nPf7\nPg7\nPh7\n.\n") + kShortClock + "go\n";
  std::vector<std::string> lines = first_lines(mate, 1);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], std::to_string(engine_move_number(0)) + ". ... a1a8 ");
  // The engine to move and mated, or stalemated: the result text.
  lines = first_lines(std::string("new\nedit\n#\nKh1\nc\nKg3\nQg2\n.\n") + kShortClock + "go\n", 1);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "0-1 {black mates}");
  lines = first_lines(std::string("new\nedit\n#\nKh1\nc\nKg3\nQf2\n.\n") + kShortClock + "go\n", 1);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "1/2-1/2 {Draw}");
  // A board the engine cannot take is refused; the game stays as it was.
  lines = session("new\nforce\nedit\n#\nKe1\nKe2\nc\nKe8\n.\ne2e4\n");
  EXPECT_EQ(lines, (std::vector<std::string>{"Error (illegal position, White needs exactly one king): edit",
                                             "1. e2e4 "}));
  // The castling rights follow from the placement.
  lines = session("new\nforce\nedit\n#\nKe1\nRh1\nc\nKe8\nRa8\n.\ne1g1\ne8c8\n");
  EXPECT_EQ(lines, (std::vector<std::string>{"1. e1g1 ", "1. e8c8 "}));
}

// A board with Black to move, as xboard sets it up: "black" before "edit" when no white pawn
// stands on a2, the move a2a3 played first otherwise. Black's move is taken and "go" has the
// engine answer for White; in check, the side to move stays the one that must answer it.
TEST_F(XbSession, EditWithBlackToMove) {
  const Pattern white_answer(std::to_string(engine_move_number(1)) + R"(\. \.\.\. e[45][a-h][1-8] )");
  struct Case {
    const char* what;
    std::string commands;
    std::vector<std::string> echoes;  // before the engine's move
    Pattern engine_move;
  } const cases[] = {
      {"black before edit",
       "new\nforce\nblack\nedit\n#\nKe5\nPe4\nc\nKe8\n.\ne8e7\n",
       {"1. e8e7 "},
       white_answer},
      {"a2a3 before edit",
       "new\nforce\na2a3\nedit\n#\nKe5\nPe4\nc\nKe8\n.\ne8e7\n",
       {"1. a2a3 ", "1. e8e7 "},
       white_answer},
      // xboard's "white" and "black" around the clocks before "go", the engine playing Black.
      {"Black in check, white and black behind the board",
       "new\nforce\nblack\nedit\n#\nKe1\nQe2\nc\nKe8\n.\nwhite\ntime 100\notim 100\nblack\n",
       {},
       Pattern(std::to_string(engine_move_number(0)) + R"(\. \.\.\. e8[df][78] )")},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines =
        first_lines(c.commands + kShortClock + "go\n", c.echoes.size() + 1);
    ASSERT_EQ(lines.size(), c.echoes.size() + 1) << c.what;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), c.echoes) << c.what;
    EXPECT_TRUE(c.engine_move.matches(lines.back())) << c.what << ": " << lines.back();
  }
}

TEST_F(XbSession, EditDuringTheEnginesSearch) {
  // The search of the start position for White is cut by "edit": its move is not the new
  // game's. The board has Black on move, as "black" named it before. The search's first
  // thinking line (after a second of it from 5.00 on) says it is under way: sent any sooner,
  // "edit" may be read with the clocks, before the search has begun.
  EngineProcess p({"xboard"});
  p.send("new\npost\nblack\ntime 100000\notim 100000");
  const std::optional<std::string> thinking = p.line();
  ASSERT_TRUE(thinking && kThinkingLine.matches(*thinking)) << thinking.value_or("none");
  p.send(std::string("edit\n#\nKe1\nPe2\nPd2\nc\nKe8\n.\n") + kShortClock + "go");
  std::optional<std::string> move = p.line();
  while (move && kThinkingLine.matches(*move)) move = p.line();  // either search's
  ASSERT_TRUE(move && kEngineMove.matches(*move)) << move.value_or("none");
  EXPECT_EQ(move->substr(move->find("... ") + 4, 2), "e8") << *move;
  p.close_input();
  EXPECT_EQ(p.wait_exit(), 1);
}

TEST_F(XbSession, CommandsAreReadWhileTheEngineIsMated) {
  // Every White move allows Rh8 mate; the engine's search (several plies, past its hard
  // limit) is over when the result text goes out, and the interface's commands still count.
  EngineProcess p({"xboard"});
  p.send("new\nedit\n#\nKh1\nPa2\nc\nKf2\nRg8\n.\nblack\ntime 300\notim 300");
  const std::optional<std::string> move = p.line();
  ASSERT_TRUE(move && kEngineMove.matches(*move)) << move.value_or("none");
  p.send("g8h8");
  EXPECT_EQ(p.line(), "1. g8h8 ");
  EXPECT_EQ(p.line(), "0-1 {black mates}");
  p.send("result 0-1 {Black mates}\nforce\nnew\nforce\ne2e4");
  std::vector<std::string> lines = p.lines_through("1. e2e4 ", 3000);
  EXPECT_EQ(lines.empty() ? "" : lines.back(), "1. e2e4 ");
  p.close_input();
  EXPECT_EQ(p.wait_exit(), 1);
}

TEST_F(XbSession, DrawClaims) {
  // The position after the first move comes back at plies 5 and 9: drawn at its third
  // occurrence. The start position's own first occurrence would not count.
  const std::string out_and_back = "g1f3\ng8f6\nf3g1\nf6g8\n";
  std::vector<std::string> lines = session("new\nforce\n" + out_and_back + out_and_back + "g1f3\n");
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[7], "4. f6g8 ");
  EXPECT_EQ(lines[8], "5. g1f3 ");
  EXPECT_EQ(lines[9], "1/2-1/2 {Draw}");
  lines = session("new\nforce\n" + out_and_back + out_and_back);
  EXPECT_EQ(count_matching(lines, R"(1/2-1/2 \{Draw\})"), 0);
  // Moves that come during the pause behind a claim are played: echoed, recorded (the
  // position after g8f6 is there a third time) and followed by the next one.
  lines = session("new\nforce\n" + out_and_back + out_and_back + "g1f3\ng8f6\nf3g1\n");
  const std::vector<std::string> tail(lines.begin() + std::min<std::size_t>(lines.size(), 8), lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"5. g1f3 ", "1/2-1/2 {Draw}", "5. g8f6 ", "1/2-1/2 {Draw}",
                                            "6. f3g1 ", "1/2-1/2 {Draw}"}));
  // The last man besides a knight taken.
  lines = session("new\nforce\nedit\n#\nKe1\nNd4\nc\nKe8\nPc6\n.\nd4c6\n");
  EXPECT_EQ(lines, (std::vector<std::string>{"1. d4c6 ", "1/2-1/2 {Draw}"}));
  // The engine's own move takes the last man and claims; the reply sent at once is played.
  EngineProcess p({"xboard"});
  p.send_raw(std::string("new\nedit\n#\nKe1\nc\nKe8\nNd2\n.\nblack\n") + kShortClock);
  EXPECT_EQ(p.line(), "1. ... e1d2 ");
  EXPECT_EQ(p.line(), "1/2-1/2 {Draw}");
  p.send("e8e7");
  EXPECT_EQ(p.line(), "1. e8e7 ");
  EXPECT_EQ(p.line(), "1/2-1/2 {Draw}");
  p.close_input();
  EXPECT_EQ(p.wait_exit(), 1);
}

// After a search that reached its third ply and ran past its hard time, the commands are
// still read between searches: the engine to move with no move left (its result text sent
// again and again), or waiting for the clocks after "new". Each session ends at "quit" and at
// the end of input.
TEST_F(XbSession, NeverDeafBetweenSearches) {
  struct Case {
    const char* what;
    std::string commands;
    const char* first;  // the first line they bring, or none
  } const cases[] = {
      {"mated at its turn after edit", "edit\n#\nKg6\nQg7\nc\nKh8\n.\n", "1-0 {white mates}"},
      {"stalemated at its turn after edit", "edit\n#\nKg6\nQf7\nc\nKh8\n.\n", "1/2-1/2 {Draw}"},
      {"new, then black", "new\nblack\n", nullptr},
      {"new, a move, then white", "new\ne2e4\nwhite\n", "1. e2e4 "},
  };
  for (const Case& c : cases) {
    for (const bool by_quit : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (by_quit ? ", quit" : ", end of input"));
      EngineProcess p({"xboard"});
      p.send("new\nblack\ntime 500\notim 500");
      const std::optional<std::string> move = p.line();
      ASSERT_TRUE(move && kEngineMove.matches(*move)) << move.value_or("none");
      ::usleep(400 * 1000);  // past the search's hard time (a quarter of a second on this clock)
      p.send_raw(c.commands);
      if (c.first != nullptr) {
        EXPECT_EQ(p.line(), c.first);
      } else {
        ASSERT_TRUE(p.input_taken()) << "the commands were never read";  // before the next one comes
      }
      p.send("xboard");
      const std::vector<std::string> lines = lines_through(p, kVersion);
      EXPECT_EQ(lines.empty() ? "none" : lines.back(), kVersion);
      if (by_quit)
        p.send("quit");
      else
        p.close_input();
      EXPECT_EQ(p.wait_exit(), 1);
    }
  }
}

// A result claim is sent again while the interface answers with nothing but "result"; any
// other command ends the repeats, and a new game never hears the old game's claim.
TEST_F(XbSession, AClaimEndsWithItsGame) {
  const std::string mated = std::string("new\nedit\n#\nKh1\nc\nKg3\nQg2\n.\n") + kShortClock + "go";
  const char* claim = "0-1 {black mates}";
  {
    EngineProcess p({"xboard"});
    p.send(mated);
    EXPECT_EQ(p.line(), claim);
    p.send("result 0-1 {Black mates}");
    EXPECT_EQ(p.line(), claim);
    p.send("result 0-1 {Black mates}\nnew\nforce\ne2e4");
    EXPECT_EQ(p.line(), "1. e2e4 ");
    p.close_input();
    EXPECT_EQ(p.wait_exit(), 1);
  }
  EngineProcess p({"xboard"});
  p.send(mated);
  EXPECT_EQ(p.line(), claim);
  p.send("post");
  ::usleep(1500 * 1000);  // three pauses' time: long enough for any repeat to show
  p.send("xboard");
  EXPECT_EQ(p.line(), kVersion);
  p.close_input();
  EXPECT_EQ(p.wait_exit(), 1);
}

// The record holds 1023 plies: a move past them is refused, and the refusal is the only
// answer, for the interface's move as for the engine's own.
TEST_F(XbSession, PastTheRecordsEndTheRefusalAlone) {
  const char* cycle[] = {"g1f3 ", "g8f6 ", "f3g1 ", "f6g8 "};
  std::string moves;
  for (int ply = 0; ply < kXbGamePlies - 1; ++ply) moves += std::string(cycle[ply % 4]).substr(0, 4) + "\n";
  EngineProcess p({"xboard"});
  p.send_raw("new\nforce\n" + moves);
  const std::string last_echo =
      std::to_string((kXbGamePlies - 2 + 2) / 2) + ". " + cycle[(kXbGamePlies - 2) % 4];
  std::vector<std::string> lines = p.lines_through(last_echo);
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(lines.back(), last_echo);
  // The position is there many times over: the draw claims are passed over.
  const auto next_answer = [&p] {
    std::optional<std::string> line = p.line();
    while (line == "1/2-1/2 {Draw}") line = p.line();
    return line.value_or("none");
  };
  p.send("f6g8");
  EXPECT_EQ(next_answer(), "Error (game too long): f6g8 ");
  p.send(std::string(kShortClock) + "go");
  const std::string own = next_answer();
  EXPECT_TRUE(Pattern(R"(Error \(game too long\): [a-h][1-8][a-h][1-8][ NBRQ])").matches(own)) << own;
  p.send("xboard");
  EXPECT_EQ(next_answer(), kVersion);
  p.close_input();
  EXPECT_EQ(p.wait_exit(), 1);
}

TEST_F(XbSession, ThinkingLines) {
  std::vector<std::string> lines = session(std::string("new\npost\n") + kShortClock + "e2e4\n");
  // A search within its first second: one line, the final one (the 4.2x builds send every
  // line deeper than three plies and the final one).
  const int sent = count_matching(lines, kThinkingLine);
  if (kXbThinkingWaitsOneSecond)
    EXPECT_EQ(sent, 1);
  else
    EXPECT_GE(sent, 1);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(kThinkingLine.matches(lines[lines.size() - 2])) << lines[lines.size() - 2];
  EXPECT_TRUE(kEngineMove.matches(lines.back()));
  lines = session(std::string("new\npost\nnopost\n") + kShortClock + "e2e4\n");
  EXPECT_EQ(count_matching(lines, kThinkingLine), 0);
}

TEST_F(XbSession, PonderingOnTheOpponentsTime) {
  if (build::kBuild < 500) GTEST_SKIP() << "the 4.2x builds have no LOG setting";
  ScratchDirectory::write("Kerbo.ini", "LOG=TRUE\n");
  // The searches' positions in the log: the ponder search's comes right behind the engine's
  // move, before the interface has answered.
  const auto searches = [] {
    return count_matching(lines_of(ScratchDirectory::read("Kerbo.log")), R"([1-8pnbrqkPNBRQK/]+ [wb] .*)");
  };
  for (const char* mode : {"easy", "hard"}) {
    std::filesystem::remove("Kerbo.log");
    EngineProcess p({"xboard"});
    p.send(std::string("new\n") + mode + "\n" + kShortClock + "e2e4");
    EXPECT_EQ(p.line(), "1. e2e4 ");
    const std::optional<std::string> answer = p.line();
    ASSERT_TRUE(answer && kEngineMove.matches(*answer)) << answer.value_or("none");
    const int expected = std::string(mode) == "hard" ? 2 : 1;
    // The ponder search's line is awaited, however late a busy machine writes it; without
    // pondering, none may come within the same 300 ms.
    ::usleep(300 * 1000);
    for (int waited = 0; searches() < expected && waited < 20000; waited += 50) ::usleep(50 * 1000);
    EXPECT_EQ(searches(), expected) << mode;
    // "quit" while pondering: the search ends with no move for the opponent's side.
    p.send("quit");
    EXPECT_TRUE(p.remaining_lines(1000).empty()) << mode;
    EXPECT_EQ(p.wait_exit(), 1);
  }
}

TEST_F(XbSession, BookMovesFromKerboBoo) {
  // The start position and the one after Nb1a3, a move no search of the start plays.
  const std::string book = book_file({book_record("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", false, 5),
                                      book_record("rnbqkbnr/pppppppp/8/8/8/N7/PPPPPPPP/R1BQKBNR", true, 3)});
  const std::string book_move = std::to_string(engine_move_number(0)) + ". ... b1a3 ";
  const std::string engine_plays_white = std::string("new\nblack\n") + kShortClock;
  struct Case {
    const char* what;
    std::string file, ini;
    bool from_book;
  } const cases[] = {
      {"book", book, "", true},
      {"book with stray bytes behind its records", book + std::string(31, '\x55'), "", true},
      {"book switched off", book, "ENABLE_BOOK=FALSE\n", false},
      {"cut record", book.substr(0, 60), "", false},
      {"no records", book.substr(0, 31), "", false},
      {"garbage", std::string(96, '\xa5'), "", false},
  };
  for (const Case& c : cases) {
    ScratchDirectory::write("Kerbo.boo", c.file);
    ScratchDirectory::write("Kerbo.ini", c.ini);
    const std::vector<std::string> lines = first_lines(engine_plays_white, 1);
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_TRUE(kEngineMove.matches(lines[0])) << c.what << ": " << lines[0];
    EXPECT_EQ(lines[0] == book_move, c.from_book) << c.what << ": " << lines[0];
  }
}

TEST_F(XbSession, LogLines) {
  if (build::kBuild < 500) GTEST_SKIP() << "the 4.2x builds have no LOG setting";
  ScratchDirectory::write("Kerbo.ini", "LOG=TRUE\n");
  session(std::string("xboard\nnew\nlevel 40 5 0\npost\nfoo\n") + kShortClock + "e2e4\ne1e3\n");
  const std::vector<std::string> log = lines_of(ScratchDirectory::read("Kerbo.log"));
  const std::vector<std::string> head(log.begin(), log.begin() + std::min<std::size_t>(log.size(), 8));
  EXPECT_EQ(head, (std::vector<std::string>{"Reset HashTable 4Mo", kVersion, "Reset HashTable 4Mo",
                                            "level 40 5 0", "Error (unknown command): foo", "", "",
                                            "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -"}))
      << ScratchDirectory::read("Kerbo.log");
  EXPECT_EQ(count_matching(log, R"([ 0-9][0-9][-+)] -?[0-9]+ [0-9]+ [0-9]+ .*)"), 1);
  EXPECT_EQ(log.back(), "Illegal move: e1e3 ");
}

// A log that has reached the file-size limit (`ulimit -f`), or that has room for a few bytes
// only, loses the lines that do not fit whole (it never ends in a cut one); the program plays
// on and answers its move.
TEST_F(XbSession, ALogAtTheFileSizeLimitLosesItsLinesNotTheGame) {
  if (build::kBuild < 500) GTEST_SKIP() << "the 4.2x builds have no LOG setting";
  const std::string old_lines = "Reset HashTable 4Mo\n";
  for (const rlim_t room : {0, 4, 30, 200}) {
    SCOPED_TRACE(room);
    ScratchDirectory dir;
    ScratchDirectory::write("Kerbo.ini", "LOG=TRUE\n");
    ScratchDirectory::write("Kerbo.log", old_lines);
    std::optional<EngineProcess> p;
    {
      const testing::FileSizeLimit limit(old_lines.size() + room);
      ASSERT_TRUE(limit.held());
      p.emplace(std::vector<std::string>{"xboard"});
    }
    p->send_raw(std::string("new\nblack\n") + kShortClock);
    const std::optional<std::string> move = p->line();
    ASSERT_TRUE(move.has_value()) << "no move";
    EXPECT_TRUE(kEngineMove.matches(*move)) << *move;
    p->close_input();
    EXPECT_EQ(p->wait_exit(), 1);
    const std::string log = ScratchDirectory::read("Kerbo.log");
    EXPECT_EQ(log.substr(0, old_lines.size()), old_lines);
    EXPECT_LE(log.size(), old_lines.size() + room);
    EXPECT_TRUE(log.ends_with('\n')) << "a cut line at the end of: " << log;
  }
}

// Whether the watched folder's file of this name was opened within the time.
bool opened(int watch, const std::string& name, uint32_t timeout_ms) {
  const uint32_t start = platform::tick_count_ms();
  alignas(inotify_event) char events[4096];
  while (platform::tick_count_ms() - start < timeout_ms) {
    pollfd p{watch, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0) continue;
    const ssize_t n = read(watch, events, sizeof events);
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if (event->len > 0 && name == event->name) return true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return false;
}

// An interface of the first protocol version interrupts the engine before each move it sends,
// and may do so as soon as it has started it: an interrupt that comes while the program sets
// itself up (a table of 256 MB takes a while) leaves it answering. It is sent the moment the
// program opens its settings.
TEST_F(XbSession, AnInterruptDuringTheSetUpLeavesTheProgramAnswering) {
  ScratchDirectory::write("Kerbo.ini", "SIZE_HT=256\n");
  const int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, ".", IN_OPEN), 0);
  EngineProcess p({"xboard"});
  const bool set_up = opened(watch, "Kerbo.ini", EngineProcess::kAnswerMs);
  close(watch);
  ASSERT_TRUE(set_up) << "the program never read its settings";
  ASSERT_TRUE(p.send_signal(SIGINT));
  p.send_raw(std::string("new\nblack\n") + kShortClock);
  const std::optional<std::string> move = p.line();
  ASSERT_TRUE(move.has_value()) << "no move";
  EXPECT_TRUE(kEngineMove.matches(*move)) << *move;
  p.close_input();
  EXPECT_EQ(p.wait_exit(), 1);
}

// A pipe nobody writes to or a device in the place of a file the program opens by itself (the
// settings, the book, the table it looks for at start, the log) is no such file: the program
// starts and plays as without it.
TEST_F(XbSession, APipeOrADeviceInPlaceOfItsOwnFilesHoldsNothing) {
  struct Case {
    const char* file;
    const char* ini;  // what makes the program open the file
  } const cases[] = {
      {"Kerbo.ini", nullptr},
      {"Kerbo.boo", "ENABLE_BOOK TRUE\n"},
      {"tables/kpk.tbw", "PATH_TB \"tables\"\n"},
      {"Kerbo.log", "LOG TRUE\n"},
  };
  for (const Case& c : cases) {
    for (const testing::BlockingFile& stand_in : testing::kBlockingFiles) {
      SCOPED_TRACE(std::string(c.file) + ": " + stand_in.what);
      ScratchDirectory dir;
      std::filesystem::create_directory("tables");
      if (c.ini != nullptr) ScratchDirectory::write("Kerbo.ini", c.ini);
      ASSERT_TRUE(stand_in.make(c.file));
      const std::vector<std::string> lines = first_lines(std::string("new\nblack\n") + kShortClock, 1);
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_TRUE(kEngineMove.matches(lines[0])) << lines[0];
    }
  }
}

}  // namespace
}  // namespace kerbo
