// The file-match mode of the 4.2x programs: the command line, each start's move line, the
// results appended when a game ends, whole games between two starts of the program taking
// turns, and game files that are long, cut, garbled or already finished.
#include "core/build_config.h"
#if KERBO_FILE_MATCH

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "xboard/file_match.h"
#include "platform/clock.h"
#include "support/blocking_files.h"
#include "support/file_size_limit.h"
#include "support/match_game.h"
#include "support/xboard_program.h"

namespace kerbo {
namespace {

using testing::kGameFile;
using testing::MoveLine;
using testing::parse_move_line;
using testing::play_to_the_end;
using testing::StockfishReferee;
using testing::take_turn;

std::string repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

TEST(FileMatch, CommandLine) {
  ScratchDirectory dir;
  const std::vector<std::vector<std::string>> refused = {
      {}, {"x"}, {"x", kGameFile}, {"x", kGameFile, "/t=5"}, {"x", kGameFile, "tc=5"}};
  for (const std::vector<std::string>& args : refused) {
    const testing::Turn t = take_turn(args);
    EXPECT_EQ(t.code, 1) << args.size();
    EXPECT_EQ(t.out, "Kerbo427\n");
    EXPECT_FALSE(std::filesystem::exists(kGameFile));
  }
}

TEST(FileMatch, MoveLineLayout) {
  const MoveCode knight_promotion = 52 | 60 << 6 | KNIGHT << 12;  // e7e8
  EXPECT_EQ(xb_match_move_line(knight_promotion, 29998, 1, 1234, 298766, "e8N "),
            "e7e8C  29998+    1.23s  298.76s Kerbo427 e8N  {29998/298766}\n");
  const MoveCode e2e4 = 12 | 28 << 6;
  EXPECT_EQ(xb_match_move_line(e2e4, -35, -1, 0, 1, ""),
            "e2e4     -35-    0.00s    0.00s Kerbo427  {-35/1}\n");
  const char* letters = "CFTD";
  for (PieceType p = KNIGHT; p <= QUEEN; ++p)
    EXPECT_EQ(xb_match_move_line(52 | 60 << 6 | p << 12, 0, 0, 0, 1, "")[4], letters[p - KNIGHT]);
  EXPECT_EQ(xb_match_move_line(e2e4, 0, 0, 0, 1, "")[12], '=');
}

// A missing file is an empty game; each start appends one line the next start reads back.
TEST(FileMatch, EachStartAppendsOneMoveLine) {
  ScratchDirectory dir;
  testing::Turn t = take_turn({"x", kGameFile, "/tc=1"});
  ASSERT_EQ(t.code, 0) << t.out;
  const MoveLine first = parse_move_line(t.appended);
  EXPECT_LE(first.clock_ms, 60000);
  EXPECT_GT(first.clock_ms, 50000);
  // The clocks come from the file: White's line says 3 s, so White's budget is short and
  // its clock what the line left it, less the time it used.
  ScratchDirectory::write(kGameFile,
                          "e2e4      10=    0.00s    3.00s Kerbo427 e4  {10/3000}\n"
                          "e7e5     -10=    0.00s    2.00s Kerbo427 e5  {-10/2000}\n");
  t = take_turn({"x", kGameFile, "/tc=1"});
  ASSERT_EQ(t.code, 0) << t.out;
  const MoveLine white = parse_move_line(t.appended);
  EXPECT_LE(white.clock_ms, 3000);
  EXPECT_GT(white.clock_ms, 1000);
  // The console shows the search's lines.
  EXPECT_NE(t.out.find('\r'), std::string::npos);
}

TEST(FileMatch, PromotionLetters) {
  ScratchDirectory dir;
  // White's knight promotion mates: the engine writes it with "C".
  const std::string smothered = "!6br/5Ppk/6pp/8/8/8/8/K7 w\n";
  ScratchDirectory::write(kGameFile, smothered);
  testing::Turn t = take_turn();
  ASSERT_EQ(t.code, 0) << t.out;
  EXPECT_EQ(t.appended.substr(0, 6), "f7f8C ");
  // Read back with either letter it is the knight that mates (a queen there gives no check).
  for (const char* promotion : {"f7f8C\n", "f7f8N\n", "F7F8C {1/2}\n"}) {
    ScratchDirectory::write(kGameFile, smothered + promotion);
    t = take_turn();
    EXPECT_EQ(t.code, 2) << promotion;
    EXPECT_EQ(t.appended, "1-0") << promotion;
  }
  ScratchDirectory::write(kGameFile, smothered + "f7f8D\n");
  t = take_turn();
  EXPECT_EQ(t.code, 0) << t.out;
}

// The ends of a game: the start that finds it appends the result, without a newline; every
// later start finds the game finished and appends nothing.
TEST(FileMatch, GameEnds) {
  const std::string knights = "g1f3\ng8f6\nf3g1\nf6g8\n";
  struct Case {
    const char* name;
    std::string game;
    std::string appended;  // empty: the engine plays on
  };
  const Case cases[] = {
      {"white mated", "f2f3\ne7e5\ng2g4\nd8h4\n", "0-1"},
      {"black mated", "e2e4\ne7e5\nf1c4\nb8c6\nd1h5\ng8f6\nh5f7\n", "1-0"},
      {"black stalemated", "!7k/5Q2/6K1/8/8/8/8/8 b\n", "1/2-1/2"},
      {"start position twice more", knights + knights, ""},
      {"start position three times more", knights + knights + knights, "1/2-1/2"},
      {"bare kings", "!4k3/8/8/8/8/8/4p3/4K3 w\ne1e2\n", "1/2-1/2"},
      {"king and knight against king", "!4k3/8/8/8/8/8/4p3/4KN2 w\ne1e2\n", "1/2-1/2"},
      {"two knights are not too few", "!4k3/8/8/8/8/8/4p3/4KNN1 w\ne1e2\n", ""},
      {"401 lines", "e2e4\n" + repeated("! a remark\n", 400), ""},
      {"402 lines", "e2e4\n" + repeated("! a remark\n", 401), "NBCP"},
      {"mate on a last line without its newline", "f2f3\ne7e5\ng2g4\nd8h4", "\n0-1"},
      {"mate before a last line without its newline", "f2f3\ne7e5\ng2g4\nd8h4\ne2e4\na2a3", "\n0-1"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    ScratchDirectory::write(kGameFile, c.game);
    const testing::Turn t = take_turn();
    if (c.appended.empty()) {
      EXPECT_EQ(t.code, 0) << c.name << t.out;
      parse_move_line(t.appended);
    } else {
      EXPECT_EQ(t.code, 2) << c.name << t.out;
      EXPECT_EQ(t.appended, c.appended) << c.name;
      const testing::Turn again = take_turn();
      EXPECT_EQ(again.code, 2) << c.name << again.out;
      EXPECT_EQ(again.appended, "") << c.name;
    }
  }
}

// Files no engine wrote: a clear line on the console, a clean end, the file as it was (or
// only what the game needs).
TEST(FileMatch, BadGameFiles) {
  struct Case {
    const char* name;
    std::string game;
    int code;
    const char* console;  // a text the console shows
  };
  const Case cases[] = {
      {"no position", "!8/8/9/8/8/8/8/8 w\n", 1, "Kerbo427\n"},
      {"no side to move", "!4k3/8/8/8/8/8/8/4K3 -\n", 1, "Kerbo427\n"},
      {"a position the engine cannot take", "!4k3/8/8/8/8/8/8/P3K3 w\n", 1,
       "Refused position: pawn on the first or last rank\nKerbo427\n"},
      {"an illegal move", "e2e4\ne2e5\n", 1, "Illegal move on line 2 of game.txt: e2e5"},
      {"a garbled line", "e2e4\n\ne7e5\n", 1, "Illegal move on line 2 of game.txt: \n"},
      {"a finished game", "f2f3\ne7e5\ng2g4\nd8h4\n0-1", 2, "Game over: 0-1"},
      {"a drawn game", "!7k/5Q2/6K1/8/8/8/8/8 b\n1/2-1/2", 2, "Game over: 1/2-1/2"},
      {"a draw by rule with its result glued twice", "!4k3/8/8/8/8/8/4p3/4K3 w\ne1e2\n1/2-1/21/2-1/2", 2,
       "Game over: 1/2-1/21/2-1/2"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    ScratchDirectory::write(kGameFile, c.game);
    const testing::Turn t = take_turn();
    EXPECT_EQ(t.code, c.code) << c.name << t.out;
    EXPECT_NE(t.out.find(c.console), std::string::npos) << c.name << t.out;
    EXPECT_EQ(t.appended, "") << c.name;
  }
}

// The referee's legal moves, or none but the move itself when stockfish is not installed.
bool legal_after(StockfishReferee& referee, bool started, const std::vector<std::string>& moves,
                 const std::string& move) {
  if (!started) return true;
  const std::vector<std::string> legal = referee.legal_moves(moves);
  return std::find(legal.begin(), legal.end(), move) != legal.end();
}

TEST(FileMatch, LongAndCutLines) {
  StockfishReferee referee;
  const bool started = referee.start();
  ScratchDirectory dir;
  // The rest of a line longer than the room never reads as a line of its own: Black is to move.
  const std::string long_line = "e2e4" + std::string(kMatchLineLength - 4, ' ') + "e7e5 {5/7}\n";
  ScratchDirectory::write(kGameFile, long_line);
  testing::Turn t = take_turn();
  ASSERT_EQ(t.code, 0) << t.out;
  EXPECT_NE(t.out.find("Line 1 of game.txt is too long"), std::string::npos);
  MoveLine reply = parse_move_line(t.appended);
  EXPECT_TRUE(legal_after(referee, started, {"e2e4"}, reply.move)) << reply.move;
  EXPECT_TRUE(reply.move[1] == '7' || reply.move[1] == '8') << reply.move << " is not Black's first move";
  // A NUL in it makes no shorter line of it.
  ScratchDirectory::write(kGameFile,
                          std::string("e2e4\0", 5) + std::string(kMatchLineLength - 5, ' ') + "e7e5 {5/7}\n");
  t = take_turn();
  ASSERT_EQ(t.code, 0) << t.out;
  reply = parse_move_line(t.appended);
  EXPECT_TRUE(reply.move[1] == '7' || reply.move[1] == '8') << reply.move << " is not Black's first move";
  // A line of just the room is whole.
  ScratchDirectory::write(kGameFile, "e2e4" + std::string(kMatchLineLength - 4, ' ') + "\n");
  t = take_turn();
  ASSERT_EQ(t.code, 0) << t.out;
  EXPECT_EQ(t.out.find("too long"), std::string::npos);

  // A file that ends inside its last line: the engine's line starts on a line of its own.
  ScratchDirectory::write(kGameFile, "e2e4\ne7e5");
  t = take_turn();
  ASSERT_EQ(t.code, 0) << t.out;
  ASSERT_EQ(t.appended.substr(0, 1), "\n");
  reply = parse_move_line(t.appended.substr(1));
  EXPECT_TRUE(legal_after(referee, started, {"e2e4", "e7e5"}, reply.move)) << reply.move;
  EXPECT_EQ(take_turn().code, 0);  // and the next turn reads it
}

constexpr const char* kNotWritten = "Game file game.txt could not be written";

constexpr const char* kNotRead = "Game file game.txt could not be read";

// Only a missing game file is a game not started. One that exists but cannot be read (a file
// the turn may not read, a folder), or not read again from its start (a pipe, here fed one
// move by a writer that then closes it), ends the turn with one line naming it and the reason,
// as a failure: no move is played from the start position behind the moves it may hold, and
// nothing waits for a second writer. No mode stops root: as root the turn runs as an
// unprivileged user.
TEST(FileMatch, GameFileThatCannotBeRead) {
  namespace fs = std::filesystem;
  enum class Kind { unreadable_file, folder, fed_pipe };
  struct Case {
    Kind kind;
    const char* said;  // the reason, behind kNotRead
  };
  const Case cases[] = {
      {Kind::unreadable_file, ": Permission denied"},
      {Kind::folder, ": Is a directory"},
      {Kind::fed_pipe, " again from its start: Illegal seek"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    ScratchDirectory dir;
    if (c.kind == Kind::unreadable_file) {
      ScratchDirectory::write(kGameFile, "e2e4\n");
      fs::permissions(kGameFile, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
      // The unprivileged turn may enter the folder.
      fs::permissions(".", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    } else if (c.kind == Kind::folder) {
      fs::create_directory(kGameFile);
    } else {
      ASSERT_TRUE(testing::make_pipe(kGameFile));
    }
    testing::DetachedProcess turn({"x", kGameFile, "/tc=0"}, false, false, c.kind == Kind::unreadable_file);
    ASSERT_TRUE(turn.started());
    if (c.kind == Kind::fed_pipe) {
      // The writer comes once the turn has opened the pipe for reading.
      int writer = -1;
      const uint32_t start = platform::tick_count_ms();
      while ((writer = open(kGameFile, O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 &&
             platform::tick_count_ms() - start < testing::DetachedProcess::kAnswerMs)
        platform::sleep_ms(1);
      ASSERT_GE(writer, 0) << "the turn never opened the pipe";
      EXPECT_EQ(write(writer, "e2e4\n", 5), 5);
      close(writer);
    }
    EXPECT_EQ(turn.wait_exit(), std::optional<int>(1)) << turn.output();
    EXPECT_EQ(turn.output(), std::string(kNotRead) + c.said + "\n");
    if (c.kind == Kind::unreadable_file) {
      fs::permissions(kGameFile, fs::perms::owner_read, fs::perm_options::add);
      EXPECT_EQ(ScratchDirectory::read(kGameFile), "e2e4\n");
    } else if (c.kind == Kind::folder) {
      EXPECT_TRUE(fs::is_empty(kGameFile));
    }
  }
}

// Under a file-size limit (`ulimit -f`) that the append would pass, at the file's size or a
// few bytes above it, the write fails instead of ending the program in its middle: the turn
// says so, ends as a failure and leaves the file as it was, so the next turn finds neither
// half a move line nor half a result.
TEST(FileMatch, AppendPastTheFileSizeLimit) {
  const std::string move = "e2e4\n";
  const std::string mate = "f2f3\ne7e5\ng2g4\nd8h4\n";
  struct Case {
    const char* name;
    std::string game;
    rlim_t limit;
  };
  const Case cases[] = {
      {"a move line, the file at the limit", move, move.size()},
      {"a move line, room for 3 bytes of it", move, move.size() + 3},
      {"a result, the file at the limit", mate, mate.size()},
      {"a result, room for 2 bytes of it", mate, mate.size() + 2},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    ScratchDirectory::write(kGameFile, c.game);
    std::optional<testing::DetachedProcess> turn;
    {
      const testing::FileSizeLimit limit(c.limit);
      ASSERT_TRUE(limit.held());
      turn.emplace(std::vector<std::string>{"x", kGameFile, "/tc=0"}, false);
    }
    ASSERT_TRUE(turn->started());
    EXPECT_EQ(turn->wait_exit(), std::optional<int>(1)) << c.name << "\n" << turn->output();
    EXPECT_NE(turn->output().find(std::string(kNotWritten) + ": File too large\n"), std::string::npos)
        << c.name << "\n"
        << turn->output();
    EXPECT_EQ(ScratchDirectory::read(kGameFile), c.game) << c.name;
  }
}

// Whether the process waits for a lock of a file, within the time: the system's table of
// locks lists each waiting request behind "->" with its process id.
bool waits_for_a_lock(pid_t pid, uint32_t timeout_ms) {
  const std::string waiter = " " + std::to_string(pid) + " ";
  const uint32_t start = platform::tick_count_ms();
  do {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
      if (line.find(" -> ") != std::string::npos && line.find(waiter) != std::string::npos) return true;
    platform::sleep_ms(5);
  } while (platform::tick_count_ms() - start < timeout_ms);
  return false;
}

// A turn holds the game file from its reading to its append: a start that comes while another
// turn holds the file waits for it, then reads the game with that turn's move in it.
TEST(FileMatch, ATurnWaitsWhileAnotherHoldsTheFile) {
  ScratchDirectory dir;
  ScratchDirectory::write(kGameFile, "");
  const int held = open(kGameFile, O_RDONLY | O_CLOEXEC);  // the turn must not inherit it
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  testing::DetachedProcess turn({"x", kGameFile, "/tc=0"}, false);
  ASSERT_TRUE(turn.started());
  ASSERT_TRUE(waits_for_a_lock(turn.pid(), testing::DetachedProcess::kAnswerMs)) << turn.output();
  EXPECT_TRUE(turn.running());
  EXPECT_EQ(ScratchDirectory::read(kGameFile), "");
  ScratchDirectory::write(kGameFile, "e2e4\n");  // the other turn's move
  close(held);
  EXPECT_EQ(turn.wait_exit(), std::optional<int>(0)) << turn.output();
  const std::string game = ScratchDirectory::read(kGameFile);
  ASSERT_EQ(game.substr(0, 5), "e2e4\n");
  const MoveLine reply = parse_move_line(game.substr(5));
  EXPECT_TRUE(reply.move[1] == '7' || reply.move[1] == '8') << reply.move << " is not Black's move";
  // Released at the end: the next turn has the file at once.
  const int next = open(kGameFile, O_RDONLY | O_CLOEXEC);
  EXPECT_EQ(flock(next, LOCK_EX | LOCK_NB), 0);
  close(next);
}

// Two turns started at the same moment on one file take turns: White's move, then Black's,
// and the next turn reads both. (A minute on the clock: each searches long enough for both
// to have read the file before either could append.)
TEST(FileMatch, TwoTurnsStartedTogetherTakeTurns) {
  ScratchDirectory dir;
  {
    testing::DetachedProcess first({"x", kGameFile, "/tc=1"}, false);
    testing::DetachedProcess second({"x", kGameFile, "/tc=1"}, false);
    EXPECT_EQ(first.wait_exit(), std::optional<int>(0)) << first.output();
    EXPECT_EQ(second.wait_exit(), std::optional<int>(0)) << second.output();
  }
  const std::vector<std::string> lines = testing::lines_of(ScratchDirectory::read(kGameFile));
  ASSERT_EQ(lines.size(), 2u);
  const MoveLine white = parse_move_line(lines[0] + "\n");
  const MoveLine black = parse_move_line(lines[1] + "\n");
  EXPECT_TRUE(white.move[1] == '1' || white.move[1] == '2') << white.move;
  EXPECT_TRUE(black.move[1] == '7' || black.move[1] == '8') << black.move;
  const testing::Turn third = take_turn();
  EXPECT_EQ(third.code, 0) << third.out;
}

// Two starts of the program taking turns from a set-up position finish the game; every move
// is legal and the result is the final position's.
TEST(FileMatch, GamesFromASetUpPosition) {
  StockfishReferee referee;
  if (!referee.start()) GTEST_SKIP() << "stockfish is not installed";
  struct Case {
    const char* setup;  // board and side as the "!" line gives them
    const char* fen;    // the same position for the referee
  };
  const Case cases[] = {
      {"r5k1/5ppp/8/8/8/8/5PPP/3QR1K1 w", "r5k1/5ppp/8/8/8/8/5PPP/3QR1K1 w - - 0 1"},
      {"3rk3/8/8/8/8/8/8/R3K2R w", "3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    ScratchDirectory::write(kGameFile, std::string("!") + c.setup + "\n");
    const std::string result = play_to_the_end(referee, c.fen, true);
    EXPECT_FALSE(result.empty()) << c.setup;
  }
}

}  // namespace
}  // namespace kerbo

#endif  // KERBO_FILE_MATCH
