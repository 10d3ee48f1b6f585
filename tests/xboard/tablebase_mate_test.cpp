// The xboard programs with their tables in PATH_TB mate as the tables say: the shortest
// mate first, and a rook ending won within the tables' distance against a defender that
// looks for the longest resistance. The 5.0x programs once with the Nalimov tables alone
// and once with the Edwards tables alone, the 4.2x program with its Edwards tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/forms/tablebase_block.h"
#include "support/edwards_test_support.h"
#include "support/engine_process.h"
#include "support/pattern.h"
#include "support/scratch_directory.h"
#include "support/stockfish_referee.h"

namespace kerbo {
namespace {

namespace fs = std::filesystem;
using testing::EngineProcess;
using testing::Pattern;
using testing::StockfishReferee;

enum class Kind { nalimov, edwards };

std::vector<Kind> kinds_of_this_build() {
  if constexpr (kXbHasNalimovTables) return {Kind::nalimov, Kind::edwards};
  return {Kind::edwards};
}

std::string line_of(const std::vector<std::string>& moves) {
  std::string text = "the moves";
  for (const std::string& m : moves) text += " " + m;
  return text;
}

const char* name_of(Kind k) { return k == Kind::nalimov ? "Nalimov" : "Edwards"; }

// A clock of ten seconds a side, sent before every move the engine is to answer.
constexpr const char* kClock = "time 1000\notim 1000\n";

const Pattern kEngineMove(R"([0-9]+\. \.\.\. ([a-h][1-8][a-h][1-8][nbrq]?) ?)");

class XbTablebaseMates : public ::testing::Test {
 protected:
  // The tables of one kind in a folder of their own, named in Kerbo.ini.
  void use_tables(Kind kind) {
    const fs::path tables = fs::current_path() / (kind == Kind::nalimov ? "nalimov" : "edwards");
    fs::create_directories(tables);
    for (const char* name : {"kqk", "krk", "kpk"})
      for (const char* extension : kind == Kind::nalimov ? std::vector<const char*>{".nbw", ".nbb"}
                                                         : std::vector<const char*>{".tbw", ".tbb"})
        fs::copy_file(edwards_testing::edwards_tables() / (std::string(name) + extension),
                      tables / (std::string(name) + extension), fs::copy_options::overwrite_existing);
    ScratchDirectory::write("Kerbo.ini", "PATH_TB=\"" + tables.string() + "\"\n");
  }

  // The engine's next move after the commands, or empty when none came.
  static std::string engine_move(EngineProcess& p, const std::string& commands) {
    p.send_raw(commands);
    while (std::optional<std::string> line = p.line(30000)) {
      if (const testing::Match m = kEngineMove.match(*line)) return m[1];
    }
    return "";
  }

  ScratchDirectory dir_;
};

TEST_F(XbTablebaseMates, MateInOneIsPlayedAtOnce) {
  for (const Kind kind : kinds_of_this_build()) {
    SCOPED_TRACE(name_of(kind));
    use_tables(kind);
    EngineProcess p({"xboard"});
    EXPECT_EQ(engine_move(p, std::string("xboard\nnew\nedit\n#\nKb6\nQc1\nc\nKa8\n.\n") + kClock + "go\n"),
              "c1c8");
    p.send("quit");
    p.remaining_lines();
    EXPECT_EQ(p.wait_exit(), 1);
  }
}

TEST_F(XbTablebaseMates, RookEndingIsMatedWithinTheTablesDistance) {
  StockfishReferee referee;
  if (!referee.start()) GTEST_SKIP() << "stockfish is not installed (tools/install-deps.sh installs it)";
  const std::string fen = "8/8/8/3k4/8/8/8/KR6 w - - 0 1";
  tbkit::EdwardsTablebase edwards(edwards_testing::kNoAnswer);
  edwards.xb_edwards_init(edwards_testing::edwards_tables().string().c_str());
  const int32_t stored = edwards_testing::probe(edwards, "Ka1 Rb1", "Kd5", WHITE);
  ASSERT_GE(stored, 1);
  ASSERT_LE(stored, 126);
  const int distance = 127 - stored;  // moves to mate
  ASSERT_GT(distance, 8) << "a longer ending shows more";

  for (const Kind kind : kinds_of_this_build()) {
    SCOPED_TRACE(name_of(kind));
    use_tables(kind);
    EngineProcess p({"xboard"});
    std::vector<std::string> moves;
    std::string commands = std::string("xboard\nnew\nedit\n#\nKa1\nRb1\nc\nKd5\n.\n") + kClock + "go\n";
    for (int engine_moves = 1;; ++engine_moves) {
      ASSERT_LE(engine_moves, distance) << line_of(moves);
      const std::string move = engine_move(p, commands);
      const std::vector<std::string> legal = referee.legal_moves(moves, fen);
      ASSERT_NE(std::find(legal.begin(), legal.end(), move), legal.end())
          << "'" << move << "' after " << line_of(moves);
      moves.push_back(move);
      if (referee.legal_moves(moves, fen).empty()) {
        EXPECT_TRUE(referee.in_check(moves, fen)) << "stalemate after " << line_of(moves);
        break;
      }
      const std::string defence = referee.best_move(moves, 12, fen);
      ASSERT_FALSE(defence.empty());
      moves.push_back(defence);
      commands = std::string(kClock) + defence + "\n";
    }
    p.send("quit");
    p.remaining_lines();
    EXPECT_EQ(p.wait_exit(), 1);
  }
}

}  // namespace
}  // namespace kerbo
