// The console builds under a real terminal (tmux): words typed with the return key, and the
// repeated-position wait that takes one key press without it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/book_positions.h"
#include "support/scratch_directory.h"
#include "console/time_control.h"
#include "support/stockfish_referee.h"

namespace kerbo::testing {
namespace {

namespace fs = std::filesystem;

std::string tmux_path() {
  for (const char* p : {"/usr/bin/tmux", "/usr/local/bin/tmux"})
    if (fs::exists(p)) return p;
  return "";
}

std::string shell_quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// One program in a pane of a tmux server of its own. Its socket and screen captures lie in a
// folder of the session's, which goes with it: a socket in tmux's own folder outlives the
// server.
class TerminalSession {
 public:
  TerminalSession(const std::string& program, const fs::path& dir)
      : tmux_(tmux_path()), socket_(folder_ / "tmux") {
    // The exit code stays on the screen for the test to read.
    const std::string command =
        "cd " + shell_quoted(dir.string()) + " && " + shell_quoted(program) + "; echo \"exit=$?\"; sleep 60";
    started_ = run("-f /dev/null new-session -d -x 200 -y 80 -s game " + shell_quoted(command)) == 0;
  }
  ~TerminalSession() { run("kill-server"); }

  bool started() const { return started_; }

  // Typed text followed by the return key.
  void type_line(const std::string& text) {
    run("send-keys -t game -l " + shell_quoted(text));
    run("send-keys -t game Enter");
  }
  // One key, no return.
  void press(const std::string& key) { run("send-keys -t game -l " + shell_quoted(key)); }

  // The screen with its history, one line per screen line.
  std::vector<std::string> screen() { return output_of("capture-pane -p -J -S -5000 -t game"); }

  size_t count(const std::string& text) {
    size_t n = 0;
    for (const std::string& l : screen()) n += l == text ? 1 : 0;
    return n;
  }
  // Lines that hold head.
  size_t count_prefix(const std::string& head) {
    size_t n = 0;
    for (const std::string& l : screen()) n += l.find(head) != std::string::npos ? 1 : 0;
    return n;
  }

  // Waits until the line `text` stands on the screen `times` times.
  bool wait_for(const std::string& text, size_t times = 1, int timeout_ms = 30000) {
    return wait([&] { return count(text) >= times; }, timeout_ms);
  }
  bool wait_for_prefix(const std::string& head, size_t times, int timeout_ms = 30000) {
    return wait([&] { return count_prefix(head) >= times; }, timeout_ms);
  }
  // Waits until the program has set its terminal to one key at a time, without echo: a key
  // pressed from then on is its waiting read's, and shows nowhere. (It prints its notice
  // before it sets the mode.)
  bool wait_for_key_mode(int timeout_ms = 30000) {
    const std::string tty = pane_tty();
    return !tty.empty() && wait([&] { return reads_keys(tty); }, timeout_ms);
  }

  // The last screen line that holds head, from head on (the oldest build prints its book
  // candidates on the line before its move).
  std::string last_with_prefix(const std::string& head) {
    std::string last;
    for (const std::string& l : screen())
      if (l.find(head) != std::string::npos) last = l.substr(l.find(head));
    return last;
  }

  std::string text() {
    std::string t;
    for (const std::string& l : screen()) t += l + "\n";
    return t;
  }

 private:
  template <class Pred>
  bool wait(Pred done, int timeout_ms) {
    for (int waited = 0; waited < timeout_ms; waited += 100) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
  }

  // The lines a tmux command prints, without their trailing blanks.
  std::vector<std::string> output_of(const std::string& args) {
    const std::string file = folder_ / "output";
    run(args + " > " + shell_quoted(file));
    std::vector<std::string> lines;
    if (std::FILE* f = std::fopen(file.c_str(), "r")) {
      char buffer[4096];
      while (std::fgets(buffer, sizeof buffer, f)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
        lines.push_back(line);
      }
      std::fclose(f);
    }
    fs::remove(file);
    return lines;
  }

  std::string pane_tty() {
    const std::vector<std::string> lines = output_of("display-message -p -t game '#{pane_tty}'");
    return lines.empty() ? "" : lines.front();
  }

  static bool reads_keys(const std::string& tty) {
    const int fd = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    termios mode{};
    const bool got = tcgetattr(fd, &mode) == 0;
    ::close(fd);
    return got && (mode.c_lflag & (ICANON | ECHO)) == 0;
  }

  int run(const std::string& args) {
    const std::string command =
        shell_quoted(tmux_) + " -S " + shell_quoted(socket_) + " " + args + " 2>/dev/null";
    return std::system(command.c_str());
  }

  TempFolder folder_{"kerbo-tmux"};
  std::string tmux_;
  std::string socket_;
  bool started_ = false;
};

test::KeyedRecord black_wins(const std::string& fen, int32_t wins) {
  const int side = test::set_up(fen);
  return {test::packed_key(side), {0, 0, wins}};
}

// Books that answer the knight's trip b1-c3-b1 with g8-f6-g8.
void write_shuffle_books() {
  test::write_book("Kerbo.bib", {black_wins("rnbqkbnr/pppppppp/8/8/8/2N5/PPPPPPPP/R1BQKBNR b KQkq -", 10),
                                 black_wins("rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -", 10)});
  test::write_book("KerboB.bib", {black_wins("rnbqkb1r/pppppppp/5n2/8/8/2N5/PPPPPPPP/R1BQKBNR w KQkq -", 10),
                                  black_wins("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 10)});
}

TEST(ConsoleTerminal, TheRepetitionWaitTakesOneKeyPress) {
  if (tmux_path().empty()) GTEST_SKIP() << "tmux is not installed (tools/install-deps.sh installs it)";
  StockfishReferee referee;
  if (!referee.start()) GTEST_SKIP() << "stockfish is not installed (tools/install-deps.sh installs it)";
  const fs::path dir = test::temp_dir();
  for (const char* name : {"KerboW.bib", "KerboB.bib", "Kerbo.bib", "Kerbo.ini"}) fs::remove(dir / name);
  write_shuffle_books();

  TerminalSession t(KERBO_EXE, dir);
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.wait_for("Aux BLANCS de jouer")) << t.text();
  t.type_line("level 40 1");
  ASSERT_TRUE(t.wait_for("newlevel")) << t.text();

  std::vector<std::string> moves;
  auto engine_reply = [&](size_t number, const std::string& expected) {
    ASSERT_TRUE(t.wait_for_prefix("1. ... ", number)) << t.text();
    const std::string reply = t.last_with_prefix("1. ... ").substr(7);
    EXPECT_EQ(reply, expected);
    const std::vector<std::string> legal = referee.legal_moves(moves);
    EXPECT_NE(std::find(legal.begin(), legal.end(), reply), legal.end()) << reply << " is not legal";
    moves.push_back(reply);
  };
  for (size_t i = 0; i < 5; ++i) {
    const std::string out = i % 2 == 0 ? "b1c3" : "c3b1";
    t.type_line(out);
    moves.push_back(out);
    if (i < 4) engine_reply(i + 1, i % 2 == 0 ? "g8f6" : "f6g8");
  }
  // The start position has come round a third time: the bell and the wait, no search.
  ASSERT_TRUE(t.wait_for("Position Nulle")) << t.text();
  ASSERT_TRUE(t.wait_for_key_mode()) << t.text();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(t.count_prefix("1. ... "), 4u) << "the engine waits for the key\n" << t.text();
  t.press("x");  // no return key
  engine_reply(5, "g8f6");
  // The wait's line and the search's notice, then the opponent's turn waits too.
  ASSERT_TRUE(t.wait_for("Position Nulle", 3)) << t.text();
  ASSERT_TRUE(t.wait_for_key_mode()) << t.text();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(t.count("Position Nulle"), 3u) << t.text();
  t.press(" ");
  t.type_line("ESC");
  t.type_line("quit");
  ASSERT_TRUE(t.wait_for("exit=1")) << t.text();
  for (const std::string& l : t.screen()) EXPECT_NE(l, "x") << "the key press was echoed";
}

TEST(ConsoleTerminal, WordsTypedAtTheTerminal) {
  if (tmux_path().empty()) GTEST_SKIP() << "tmux is not installed (tools/install-deps.sh installs it)";
  StockfishReferee referee;
  if (!referee.start()) GTEST_SKIP() << "stockfish is not installed (tools/install-deps.sh installs it)";
  const fs::path dir = test::temp_dir();
  for (const char* name : {"KerboW.bib", "KerboB.bib", "Kerbo.bib", "Kerbo.ini"}) fs::remove(dir / name);

  TerminalSession t(KERBO_EXE, dir);
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.wait_for("Aux BLANCS de jouer")) << t.text();
  t.type_line("level 40 1");
  ASSERT_TRUE(t.wait_for("newlevel")) << t.text();
  // Two words on one line, the move in capitals.
  t.type_line(kHasClockWord ? "time 300 E2E4" : "E2E4");
  ASSERT_TRUE(t.wait_for("1. e2e4")) << t.text();
  ASSERT_TRUE(t.wait_for_prefix("1. ... ", 1)) << t.text();
  const std::string reply = t.last_with_prefix("1. ... ").substr(7);
  const std::vector<std::string> legal = referee.legal_moves({"e2e4"});
  bool found = false;
  for (const std::string& m : legal) found = found || m.compare(0, 4, reply) == 0;
  EXPECT_TRUE(found) << reply;
  EXPECT_GE(t.count_prefix("Aux NOIRS de jouer"), 1u);
  t.type_line("ESC");
  t.type_line("quit");
  ASSERT_TRUE(t.wait_for("exit=1")) << t.text();
}

}  // namespace
}  // namespace kerbo::testing
