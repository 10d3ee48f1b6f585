// The file-match mode of the 4.2x programs, driven as two engines drive it: one start of the
// program per turn on one game file, in a folder of its own. Stockfish referees the game.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/stockfish_referee.h"
#include "support/scratch_directory.h"
#include "support/detached_process.h"
#include "support/pattern.h"

namespace kerbo::testing {

inline constexpr const char* kGameFile = "game.txt";

struct Turn {
  int code = -1;
  std::string out;       // the console
  std::string appended;  // what the turn added to the game file
};

// One start of the program on the game file; the file may only grow.
inline Turn take_turn(const std::vector<std::string>& args = {"x", kGameFile, "/tc=0"}) {
  const std::string before = ScratchDirectory::read(kGameFile);
  DetachedProcess p(args, false);
  EXPECT_TRUE(p.started());
  Turn t;
  t.code = p.wait_exit().value_or(-1);
  t.out = p.output();
  const std::string after = ScratchDirectory::read(kGameFile);
  EXPECT_EQ(after.compare(0, before.size(), before), 0) << "the file was changed, not appended to";
  if (after.size() >= before.size()) t.appended = after.substr(before.size());
  return t;
}

// The parts of an engine's move line.
struct MoveLine {
  std::string move;  // coordinates with a lower-case English promotion letter, as UCI writes it
  char promotion_letter = ' ';
  int score = 0;
  int clock_ms = 0;
};

// Parses an engine's line, failing the test when it is not one.
inline MoveLine parse_move_line(const std::string& line) {
  static const Pattern re(
      R"(([a-h][1-8][a-h][1-8])([ CFTD]) ( *-?[0-9]+)([-+=]) ( {0,3}[0-9]+)\.([0-9]{2})s ( {0,3}[0-9]+)\.([0-9]{2})s )"
      R"(Kerbo427 ((?:(?:o-o-o|o-o|[a-h][1-8][NBRQ ]?|[a-h]x[a-h][1-8][NBRQ ]?|[NBRQK](?:[a-h][1-8])?x?[a-h][1-8]) )*) )"
      R"(\{(-?[0-9]+)/([0-9]+)\}\n)");
  const Match m = re.match(line);
  MoveLine r;
  if (!m) {
    ADD_FAILURE() << "not a move line: [" << line << "]";
    return r;
  }
  EXPECT_GE(m[3].length(), 6u) << line;
  r.promotion_letter = m[2][0];
  const std::string english = " nbrq";
  const std::string french = " CFTD";
  r.move = m[1];
  if (r.promotion_letter != ' ') r.move += english[french.find(r.promotion_letter)];
  r.score = std::stoi(m[10]);
  r.clock_ms = std::stoi(m[11]);
  EXPECT_EQ(std::stoi(m[3]), r.score) << line;
  // The time left, in seconds and hundredths, is the clock of the braces.
  EXPECT_EQ(std::stoi(m[7]), r.clock_ms / 1000) << line;
  EXPECT_EQ(std::stoi(m[8]), r.clock_ms % 1000 / 10) << line;
  return r;
}

// Plays the game in the file to its end, each start checked: a legal move line, or at the
// end the result that the final position has. Gives the result.
inline std::string play_to_the_end(StockfishReferee& referee, const std::string& fen, bool white_starts,
                                   std::vector<std::string> moves = {}) {
  for (int turn = 0; turn < 500; ++turn) {
    const Turn t = take_turn();
    const std::vector<std::string> legal = referee.legal_moves(moves, fen);
    if (t.code == 0) {
      const MoveLine line = parse_move_line(t.appended);
      if (::testing::Test::HasFailure()) return "";
      EXPECT_TRUE(std::find(legal.begin(), legal.end(), line.move) != legal.end())
          << "illegal " << line.move << " after " << moves.size() << " plies";
      if (::testing::Test::HasFailure()) return "";
      moves.push_back(line.move);
      continue;
    }
    EXPECT_EQ(t.code, 2) << t.out;
    const bool white_to_move = (moves.size() % 2 == 0) == white_starts;
    const std::string& result = t.appended;
    if (result == "1-0" || result == "0-1") {
      EXPECT_TRUE(legal.empty() && referee.in_check(moves, fen)) << result << " without mate";
      EXPECT_EQ(result == "1-0", !white_to_move) << result;
    } else if (result == "1/2-1/2") {
      // Stalemate, or a draw by repetition or material: never a mate.
      EXPECT_FALSE(legal.empty() && referee.in_check(moves, fen));
    } else {
      EXPECT_EQ(result, "NBCP");
      EXPECT_GT(moves.size(), 400u);
    }
    return result;
  }
  ADD_FAILURE() << "the game did not end";
  return "";
}

}  // namespace kerbo::testing
