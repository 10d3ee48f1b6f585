#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "uci/game_record.h"
#include "uci/notation.h"
#include "uci/position_command.h"

namespace kerbo {
namespace {

// Runs one "position" line and gives what it printed.
std::string run(const char* line) {
  testing::internal::CaptureStdout();
  uci_position(line);
  return testing::internal::GetCapturedStdout();
}

bool first_position_is(const char* fen) {
  return std::memcmp(&game_record.positions[0], parse_fen(fen), sizeof(PositionRecord)) == 0;
}

TEST(PositionCommand, MoveWordsAndBlanks) {
  struct Case {
    const char* line;
    uint32_t ply;
  };
  const Case cases[] = {
      {"position startpos", 0},
      {"position startpos moves e2e4 e7e5", 2},
      {"position startpos moves  e2e4   e7e5 ", 2},   // runs of blanks, trailing blank
      {"position startpos moves e2e4 xx e7e5", 1},    // an unreadable word ends the list
      {"position startpos moves e2e4 a1a1 e7e5", 1},  // so does move code 0
      {"position startpos moves", 0},
      {"position startpos moves ", 0},
      {"position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 moves e2e4 e8d7", 2},
      {"position fen 4k3/8/8/8/8/8/4P3/4K3 w moves e2e4", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.line), "") << c.line;
    EXPECT_EQ(game_record.ply, c.ply) << c.line;
  }
  EXPECT_EQ(game_record.positions[1].board[28], 'P');
}

// A list with a move for every ply of the record is played whole; one move more leaves no
// position (the history stays for a later line to reuse), and the line says so.
TEST(PositionCommand, MovesPastTheRecordLeaveNoPosition) {
  std::string line = "position startpos moves";
  const char* cycle[] = {" g1f3", " g8f6", " f3g1", " f6g8"};
  for (uint32_t i = 0; i + 1 < kGamePlies; ++i) line += cycle[i % 4];
  EXPECT_EQ(run(line.c_str()), "");
  EXPECT_EQ(game_record.ply, kGamePlies - 1);
  EXPECT_TRUE(game_record.has_position);
  const std::string fits = line;
  line += cycle[(kGamePlies - 1) % 4];
  EXPECT_EQ(run(line.c_str()),
            "info string position refused: its moves pass ply 2047, the last the game record holds\n");
  EXPECT_EQ(game_record.ply, 0u);
  EXPECT_FALSE(game_record.has_position);
  EXPECT_EQ(run(fits.c_str()), "");
  EXPECT_EQ(game_record.ply, kGamePlies - 1);
  EXPECT_TRUE(game_record.has_position);
  run("position startpos");
}

TEST(PositionCommand, SameLineTwiceKeepsTheScores) {
  run("position startpos moves e2e4 e7e5");
  game_record.scores[0] = 5;
  game_record.scores[1] = -7;
  game_record.scores[2] = 9;
  run("position startpos moves e2e4 e7e5");
  EXPECT_EQ(game_record.ply, 2u);
  EXPECT_EQ(game_record.scores[0], 5);
  EXPECT_EQ(game_record.scores[1], -7);
  EXPECT_EQ(game_record.scores[2], 9);
}

TEST(PositionCommand, LineWithoutPositionDoesNothing) {
  run("position startpos moves e2e4");
  EXPECT_EQ(run("position"), "");
  EXPECT_EQ(run("position moves e7e5"), "");
  EXPECT_EQ(game_record.ply, 1u);
}

// A refused FEN leaves no position to search, and the moves behind it are not played on the
// old one, until a position is taken; the old first position stays for its history.
TEST(PositionCommand, MalformedFenLeavesNoPosition) {
  const char* kept = "4k3/8/8/8/8/8/8/R3K3 w Q -";
  const char* lines[] = {
      "position fen",
      "position fen ",
      "position fenx",
      "position fen garbage",
      "position fen 8/8/8/8/8/8/8/8 w - -",                      // no kings
      "position fen 4k3/8/8/8/8/8/8/8 w - -",                    // no white king
      "position fen 3kk3/8/8/8/8/8/8/4K3 w - -",                 // two black kings
      "position fen 4k3/8/8/8/PPPPPPPP/PPPPPPPP/NN6/4K3 w - -",  // 19 white men
      "position fen 4k3/8/8/8/8/8/8/P3K3 w - -",                 // pawn on the first rank
      "position fen 3pk3/8/8/8/8/8/8/4K3 b - -",                 // pawn on the last rank
      "position fen 8/8/8/8/8/8/3k4/4K3 w - -",                  // kings side by side
      "position fen 4k3/8/8/8/8/8/8/4R1K1 w - -",                // the king to be taken: rook
      "position fen 4k3/8/3N4/8/8/8/8/6K1 w - -",                // knight
      "position fen 4k3/3P4/8/8/8/8/8/6K1 w - -",                // pawn
      "position fen 4k3/8/8/8/B7/8/8/6K1 w - -",                 // bishop
      "position fen 6k1/8/8/8/8/8/8/q5K1 b - -",                 // queen, Black to move
      "position fen 4k3/8/8/8/8/8/8/4K3 w - e6",                 // no black pawn on e5
      "position fen 4k3/8/8/4p3/8/8/8/4K3 w - e3",               // e3 is for Black to move
      "position fen 4k3/8/8/4p3/8/8/8/4K3 b - e6",               // e6 is for White to move
      "position fen 4k3/4p3/8/4p3/8/8/8/4K3 w - e6",             // that pawn cannot have started on e7
      "position fen 4k3/8/4n3/4p3/8/8/8/4K3 w - e6",             // nor passed e6
  };
  for (const char* line : lines) {
    run((std::string("position fen ") + kept + " moves a1a2").c_str());
    ASSERT_EQ(game_record.ply, 1u);
    const std::string out = run((std::string(line) + " moves e1e2").c_str());
    EXPECT_EQ(out.rfind("info string FEN refused: ", 0), 0u) << line << " -> " << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << line;
    EXPECT_TRUE(first_position_is(kept)) << line;
    EXPECT_FALSE(game_record.has_position) << line;
    EXPECT_EQ(game_record.ply, 0u) << line;
    EXPECT_EQ(game_record.game_play_move(parse_move("e1e2")), 0) << line;
    EXPECT_EQ(game_record.ply, 0u) << line;
    EXPECT_EQ(run("position moves e1e2"), "") << line;  // names no position: none is taken
    EXPECT_FALSE(game_record.has_position) << line;
  }
  // The kept first position sent again is taken with its history.
  EXPECT_EQ(run((std::string("position fen ") + kept + " moves a1a2").c_str()), "");
  EXPECT_TRUE(game_record.has_position);
  EXPECT_EQ(game_record.ply, 1u);
  run("position fen QQQQQQQQ/QQQQQQQQ/8/8/8/8/8/4K2k w - - 0 1");
  EXPECT_FALSE(game_record.has_position);
  run("position startpos");
  EXPECT_TRUE(game_record.has_position);
}

TEST(PositionCommand, SearchableFensAreTaken) {
  const char* fens[] = {
      "4k3/8/8/8/8/8/8/4K3 w - -",     "4k3/8/8/3pP3/8/8/8/4K3 w - d6",
      "4k3/8/8/8/3Pp3/8/8/4K3 b - d3", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1",
      "8/8/8/8/8/8/2k5/K7 b - -",
      "4k3/8/8/8/8/8/8/4R1K1 b - -",    // the side to move may be in check
      "4k3/4n3/8/8/8/8/8/4R1K1 w - -",  // the line is blocked
      "4k3/8/8/8/8/8/8/q5K1 w - -",
  };
  for (const char* fen : fens) {
    EXPECT_EQ(run((std::string("position fen ") + fen).c_str()), "") << fen;
    EXPECT_TRUE(first_position_is(fen)) << fen;
  }
}

// Moves are not checked for legality, but one that leaves a position the engine cannot
// search is taken back, ends the list and is reported.
TEST(PositionCommand, UnsafeMoveEndsTheList) {
  struct Case {
    const char* line;
    uint32_t ply;  // where the record stays
    const char* report;
  };
  const Case cases[] = {
      {"position startpos moves e2e4 e7e5 d1h5 b8c6 h5f7 e8f7 f1c4", 7, ""},  // legal
      {"position startpos moves e7e5", 1, ""},  // the wrong side moving is played as given
      {"position fen 4k3/8/8/8/8/8/8/4R1K1 b - - moves e8d8 e1e8 d8e8", 3, ""},
      {"position startpos moves e2e4 f7f6 d1h5 a7a6",  // a7a6 ignores the check
       3, "info string move a7a6 refused: the side not to move is in check\n"},
      {"position startpos moves e2e4 e7e5 e1e8", 2,
       "info string move e1e8 refused: Black needs exactly one king\n"},
      {"position fen 4k3/8/8/8/8/8/4r3/4K3 w - - moves e1d2", 0,
       "info string move e1d2 refused: the side not to move is in check\n"},
      {"position fen 4k3/8/8/8/8/8/4r3/4K3 w - - moves e1d1 e8d8 d1e1", 2,
       "info string move d1e1 refused: the side not to move is in check\n"},
      {"position startpos moves a2a1", 0, "info string move a2a1 refused: pawn on the first or last rank\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.line), c.report) << c.line;
    EXPECT_EQ(game_record.ply, c.ply) << c.line;
    if (c.report[0]) {
      EXPECT_EQ(game_record.moves[game_record.ply], 0u) << c.line;
    }
  }
  // A refused move leaves nothing behind that a later line could reuse.
  run("position startpos moves e2e4 e7e5 e1e8");
  EXPECT_EQ(run("position startpos moves e2e4 e7e5 g1f3"), "");
  EXPECT_EQ(game_record.ply, 3u);
  EXPECT_EQ(game_record.positions[3].board[21], 'N');
}

}  // namespace
}  // namespace kerbo
