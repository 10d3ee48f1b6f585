// Each UCI program with the generated tables as its NalimovPath mates as the tables say: the
// shortest mate first, the distance reported as "mate N", and a rook ending won within the
// tables' distance against a defender that looks for the longest resistance.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/board.h"
#include "support/engine_process.h"
#include "support/stockfish_referee.h"
#include "support/tablebase_generator.h"
#include "tbkit/class_table.h"
#include "tbkit/index_tables.h"
#include "uci/game_record.h"
#include "uci/notation.h"
#include "uci/position_record.h"

namespace kerbo {
namespace {

using testing::EngineProcess;
using testing::StockfishReferee;
using testing::TableOutcome;

struct Answer {
  std::string best;
  std::string score;  // of the last "info score" line: "mate 3", "cp 12"
};

Answer go(EngineProcess& engine_process, const std::string& position, const std::string& go_command) {
  engine_process.send(position);
  engine_process.send(go_command);
  Answer a;
  while (std::optional<std::string> line = engine_process.line()) {
    if (line->rfind("info score ", 0) == 0) a.score = line->substr(11, line->find(" depth ") - 11);
    if (line->rfind("bestmove ", 0) == 0) {
      a.best = line->substr(9, line->find(' ', 9) - 9);
      break;
    }
  }
  EXPECT_FALSE(a.best.empty()) << "no bestmove after " << position;
  return a;
}

void start_with_tables(EngineProcess& engine_process) {
  engine_process.handshake();
  const std::string& dir = testing::generated_tablebase_dir();
  ASSERT_LT(dir.size(), 264u) << "a NalimovPath this long is cut: " << dir;
  engine_process.send("setoption name NalimovPath value " + dir);
  engine_process.answer("ucinewgame");
}

// What the generated files store for the record's position, read from the byte itself.
TableOutcome stored_outcome(const PositionRecord& record) {
  tbkit::build_index_tables();  // the index functions read them
  load_position_record(record);
  setup_piece_lists();
  const testing::GeneratedSpot spot = testing::generated_spot(static_cast<int>(record.side));
  if (spot.cls == 0) return {TableOutcome::none, 0};
  const std::filesystem::path file =
      std::filesystem::path(testing::generated_tablebase_dir()) /
      (std::string(tbkit::class_table[spot.cls].name) + (spot.slot ? ".nbb" : ".nbw"));
  std::ifstream in(file, std::ios::binary);
  in.seekg(spot.index);
  char byte = 127;
  in.get(byte);
  return testing::byte_outcome(static_cast<int8_t>(byte));
}

// Mates in one, two and three all lie in the tables; only the first mates now.
TEST(TablebaseMates, MateInOneIsPlayedAtOnce) {
  EngineProcess engine_process;
  start_with_tables(engine_process);
  const Answer a = go(engine_process, "position fen k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", "go depth 4");
  EXPECT_EQ(a.best, "c1c8");
  EXPECT_EQ(a.score, "mate 1");
}

// Against the defender's best moves every move reports the tables' distance of its
// position and the mate comes within the distance of the start.
TEST(TablebaseMates, RookEndingIsMatedWithinTheTablesDistance) {
  StockfishReferee referee;
  if (!referee.start()) GTEST_SKIP() << "stockfish is not installed (tools/install-deps.sh installs it)";
  const std::string fen = "8/8/8/3k4/8/8/8/KR6 w - - 0 1";
  ASSERT_NE(game_record.game_set_fen(fen.c_str()), 0);
  const TableOutcome start = stored_outcome(game_record.positions[0]);
  ASSERT_EQ(start.kind, TableOutcome::win);
  ASSERT_GT(start.moves, 8) << "a longer ending shows more";

  EngineProcess engine_process;
  start_with_tables(engine_process);
  std::vector<std::string> moves;
  const auto position = [&] {
    std::string p = "position fen " + fen + " moves";
    for (const std::string& m : moves) p += " " + m;
    return p;
  };
  for (int engine_moves = 1;; ++engine_moves) {
    ASSERT_LE(engine_moves, start.moves) << position();
    const TableOutcome now = stored_outcome(game_record.positions[game_record.ply]);
    ASSERT_EQ(now.kind, TableOutcome::win) << position();
    const Answer a = go(engine_process, position(), "go depth 5");
    EXPECT_EQ(a.score, "mate " + std::to_string(now.moves)) << position();
    const std::vector<std::string> legal = referee.legal_moves(moves, fen);
    ASSERT_NE(std::find(legal.begin(), legal.end(), a.best), legal.end())
        << a.best << " after " << position();
    moves.push_back(a.best);
    ASSERT_NE(game_record.game_play_move(parse_move(a.best.c_str())), 0);
    if (referee.legal_moves(moves, fen).empty()) {
      EXPECT_TRUE(referee.in_check(moves, fen)) << "stalemate after " << position();
      break;
    }
    const std::string defence = referee.best_move(moves, 12, fen);
    ASSERT_FALSE(defence.empty());
    moves.push_back(defence);
    ASSERT_NE(game_record.game_play_move(parse_move(defence.c_str())), 0);
  }
}

}  // namespace
}  // namespace kerbo
