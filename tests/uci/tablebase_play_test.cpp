// The engine over pipes with the generated tables as its NalimovPath: it scores and plays
// the endings as the tables say.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/engine_process.h"
#include "support/generated_tables.h"
#include "support/tablebase_files.h"
#include "core/move_generation.h"
#include "uci/game_record.h"
#include "uci/notation.h"

namespace kerbo {
namespace {

using testing::EngineProcess;
using testing::GeneratedTables;
using testing::outcome_text;
using testing::TableOutcome;

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

struct Answer {
  std::vector<std::string> lines;  // through "bestmove"
  std::string best;
  // Of the last "info score" line: the score text ("mate 3", "cp -29971") and its depth.
  std::string score;
  int deepest = 0;
  std::string stats;  // the "info nps" line, if any
};

Answer go(EngineProcess& engine_process, const std::string& position, const std::string& go_command) {
  engine_process.send(position);
  engine_process.send(go_command);
  Answer a;
  while (std::optional<std::string> line = engine_process.line()) {
    a.lines.push_back(*line);
    if (starts_with(*line, "info score ")) {
      const size_t bound = line->find(" depth ");
      a.score = line->substr(11, bound - 11);
      a.deepest = std::max(a.deepest, std::stoi(line->substr(bound + 7)));
    }
    if (starts_with(*line, "info nps ")) a.stats = *line;
    if (starts_with(*line, "bestmove ")) {
      a.best = line->substr(9, line->find(' ', 9) - 9);
      break;
    }
  }
  EXPECT_FALSE(a.best.empty()) << "no bestmove after " << position;
  return a;
}

// A started engine with its tablebases in dir (none when empty).
void start(EngineProcess& engine_process, const std::string& dir, const std::string& extra = "") {
  engine_process.handshake();
  ASSERT_LT(dir.size(), 264u) << "a NalimovPath this long is cut: " << dir;
  if (!dir.empty()) engine_process.send("setoption name NalimovPath value " + dir);
  if (!extra.empty()) engine_process.send(extra);
  engine_process.answer("ucinewgame");
}

std::string tbhits(const Answer& a) {
  const size_t at = a.stats.find(" tbhits ");
  return at == std::string::npos ? "" : a.stats.substr(at + 8);
}

class TablebasePlay : public GeneratedTables {};

// The score the root search gives a table position: a win in n is "mate n"; a draw is
// the draw score; a loss in n is the score of being mated n moves on, 2n - 30001 (the
// probe's value one ply down, seen from the root).
std::string expected_score(TableOutcome o, int draw_score) {
  switch (o.kind) {
    case TableOutcome::win: return "mate " + std::to_string(o.moves);
    case TableOutcome::loss: return "cp " + std::to_string(2 * o.moves - 30001);
    case TableOutcome::draw: return "cp " + std::to_string(draw_score);
    case TableOutcome::none: break;
  }
  return "?";
}

TEST_F(TablebasePlay, ScoresTablePositionsAsTheTablesSayAfterOneIteration) {
  struct Case {
    const char* fen;
    int draw_score;
  } const cases[] = {
      {"8/8/8/3k4/8/8/8/KQ6 w - - 0 1", 0},      // kqk
      {"8/8/8/3k4/8/8/8/KR6 w - - 0 1", 0},      // krk
      {"k7/8/1K6/8/8/8/8/7R w - - 0 1", 0},      // krk, mate in one
      {"4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", 0},    // kpk lost for Black
      {"8/8/8/8/4p3/4k3/8/4K3 w - - 0 1", 0},    // the same with the colours exchanged
      {"7k/8/8/6KP/8/8/8/8 b - - 0 1", 25},      // kpk draw: the draw score
      {"8/8/2K1k3/3pP3/8/8/8/8 w - d6 0 1", 0},  // kpkp, White takes e.p.
      {"8/8/8/8/3Pp3/2k1K3/8/8 b - d3 0 1", 0},  // kpkp, Black takes e.p.
  };
  EngineProcess with_tables, plain;
  start(with_tables, testing::generated_tablebase_dir());
  start(plain, "");
  for (const Case& c : cases) {
    const TableOutcome o = outcome(c.fen);
    ASSERT_NE(o.kind, TableOutcome::none) << c.fen;
    with_tables.send("setoption name DrawScore value " + std::to_string(c.draw_score));
    const Answer a = go(with_tables, std::string("position fen ") + c.fen, "go depth 3");
    EXPECT_EQ(a.score, expected_score(o, c.draw_score)) << c.fen << ": the table says " << outcome_text(o);
    EXPECT_EQ(a.deepest, 1) << c.fen << ": a table position needs no second iteration";
  }
  // Without tables the same search goes on deeper.
  EXPECT_GT(go(plain, std::string("position fen ") + cases[0].fen, "go depth 3").deepest, 1);
}

TEST_F(TablebasePlay, CountsTableHitsInTheFinalInfoLine) {
  // Queen against pawn: no table of its own, but taking the pawn reaches kqk.
  const std::string position = "position fen 8/8/8/3k4/8/3p4/8/K2Q4 w - - 0 1";
  EngineProcess with_tables, plain;
  start(with_tables, testing::generated_tablebase_dir());
  start(plain, "");
  const Answer a = go(with_tables, position, "go movetime 300");
  ASSERT_FALSE(tbhits(a).empty()) << a.stats;
  EXPECT_GT(std::stoi(tbhits(a)), 0);
  EXPECT_EQ(a.best, "d1d3");
  const Answer b = go(plain, position, "go movetime 300");
  EXPECT_FALSE(b.stats.empty());
  EXPECT_EQ(tbhits(b), "") << b.stats;
}

TEST_F(TablebasePlay, PlaysWonEndingsToMateAgainstItselfInTheTablesDistance) {
  const char* const fens[] = {
      "8/8/8/3k4/8/8/8/KQ6 w - - 0 1",    // kqk
      "8/8/8/3k4/8/8/8/KR6 w - - 0 1",    // krk
      "4k3/8/4K3/4P3/8/8/8/8 w - - 0 1",  // kpk: the pawn must queen first
  };
  EngineProcess engine_process;
  start(engine_process, testing::generated_tablebase_dir());
  for (const char* fen : fens) {
    const TableOutcome o = outcome(fen);
    ASSERT_EQ(o.kind, TableOutcome::win) << fen;
    ASSERT_NE(game_record.game_set_fen(fen), 0);
    std::string position = std::string("position fen ") + fen + " moves";
    int white_moves = 0;
    for (int ply = 0; ply < 2 * o.moves + 2; ++ply) {
      engine_load_record(game_record.positions[game_record.ply]);
      uint32_t legal[kMaxGeneratedMoves + 1];
      uint32_t check = 0;
      const int count = engine.engine_legal_moves(legal, &check);
      if (count == 0) {
        EXPECT_NE(check, 0u) << fen << ": stalemate after " << position;
        break;
      }
      const Answer a = go(engine_process, position, "go depth 6");
      const MoveCode move = parse_move(a.best.c_str());
      ASSERT_NE(std::find(legal, legal + count, move), legal + count) << a.best << " after " << position;
      ASSERT_NE(game_record.game_play_move(move), 0);
      position += " " + a.best;
      if (ply % 2 == 0) ++white_moves;
    }
    EXPECT_EQ(white_moves, o.moves) << fen << ": " << position;
  }
}

TEST_F(TablebasePlay, UnreadableTablesAnswerNothingAndTheSearchGoesOn) {
  // kqk files that hold no value for the position: one cut short, one of "no value" bytes.
  testing::ScratchDirectory dir("broken");
  const std::filesystem::path good = testing::generated_tablebase_dir();
  dir.write("kqk.nbw", 10);
  const uint64_t size = std::filesystem::file_size(good / "kqk.nbb");
  {
    std::ofstream out(dir / "kqk.nbb", std::ios::binary);
    out << std::string(size, '\x7f');
  }
  EngineProcess engine_process;
  start(engine_process, dir.str());
  for (const char* fen : {"8/8/8/3k4/8/8/8/KQ6 w - - 0 1", "8/8/8/3k4/8/8/8/KQ6 b - - 0 1"}) {
    const Answer a = go(engine_process, std::string("position fen ") + fen, "go depth 4");
    EXPECT_EQ(a.deepest, 4) << fen;
    EXPECT_EQ(tbhits(a), "") << fen << ": " << a.stats;
  }
}

}  // namespace
}  // namespace kerbo
