// "position" and "go" read while a search runs (or waits to be released). Interfaces are
// meant to send "stop" first; when they do not, every "go" must still be answered once, in
// order, with a move of the position sent before it.
//
// A position sent during a search replaces the one searched, even when it names the same
// position: the search's move then belongs to a position the record no longer stands on.
// A White move played over a Black-to-move position once left the record without a king
// and the next search indexing past its tables; a move played over the same position
// made the next "go" answer for the wrong side.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace {

using kerbo::testing::EngineProcess;

enum class Side { white, black };

// The move of the next "bestmove" line.
std::string next_bestmove(EngineProcess& engine) {
  while (std::optional<std::string> line = engine.line()) {
    if (line->rfind("bestmove ", 0) == 0) return line->substr(9, line->find(' ', 9) - 9);
  }
  ADD_FAILURE() << "no bestmove";
  return "";
}

// Near the start every move of White's leaves the first two ranks, every move of Black's
// the last two.
bool moves_for(const std::string& move, Side side) {
  if (move.size() < 4) return false;
  return side == Side::white ? move[1] == '1' || move[1] == '2' : move[1] == '7' || move[1] == '8';
}

// A fresh engine searching the start position with `go`, its book off.
void start_search(EngineProcess& engine, const char* go) {
  engine.handshake();
  engine.send("setoption name OwnBook value false");
  engine.send("position startpos");
  engine.send(go);
}

TEST(PositionDuringSearch, LeavesTheSearchedMoveUnplayed) {
  struct Case {
    const char* name;
    const char* go;        // the search the new position arrives in
    const char* position;  // sent during it
    const char* release;   // what ends it after the new position
    Side next;             // the side the next search moves for
  };
  const Case cases[] = {
      {"running search", "go infinite", "position startpos moves e2e4", "stop", Side::black},
      {"ponder search", "go ponder wtime 60000 btime 60000", "position startpos moves e2e4", "ponderhit",
       Side::black},
      {"the same position again", "go infinite", "position startpos", "stop", Side::white},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineProcess engine;
    start_search(engine, c.go);
    engine.send(c.position);
    engine.answer("isready");  // the poll has read the new position
    engine.send(c.release);
    const std::string first = next_bestmove(engine);
    EXPECT_TRUE(moves_for(first, Side::white)) << "the search was of White's first move: " << first;
    // The record stays where "position" put it.
    engine.send("go depth 2");
    const std::string second = next_bestmove(engine);
    EXPECT_TRUE(moves_for(second, c.next)) << second;
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
  }
}

// A "go" during a search stops it as "stop" would; it is then carried out itself, on the
// position the interface sent before it, with its own limits.
TEST(GoDuringSearch, EachGoGetsOneBestmoveForThePositionSentBeforeIt) {
  struct Case {
    const char* name;
    const char* go;        // the running search
    const char* position;  // sent during it, before the second "go"; null for none
    const char* second_go;
    Side second;  // the side the second search moves for
  };
  const Case cases[] = {
      {"new position", "go infinite", "position startpos moves e2e4", "go depth 1", Side::black},
      {"no new position", "go infinite", nullptr, "go depth 1", Side::white},
      {"the same position again", "go infinite", "position startpos", "go depth 1", Side::white},
      {"ponder search", "go ponder wtime 60000 btime 60000", "position startpos moves e2e4", "go depth 1",
       Side::black},
      // The second search's "infinite" is its own: the first answers at once, the second on "stop".
      {"second search infinite", "go infinite", "position startpos moves e2e4", "go infinite", Side::black},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineProcess engine;
    start_search(engine, c.go);
    if (c.position) engine.send(c.position);
    engine.send(c.second_go);
    const std::string first = next_bestmove(engine);
    EXPECT_TRUE(moves_for(first, Side::white)) << first;
    if (std::string(c.second_go) == "go infinite") {
      engine.send("isready");  // under way, and holding its answer
      for (const std::string& line : engine.lines_through("readyok"))
        EXPECT_NE(line.rfind("bestmove", 0), 0u) << line;
      engine.send("stop");
    }
    const std::string second = next_bestmove(engine);
    EXPECT_TRUE(moves_for(second, c.second)) << second;
    // No third answer: each "go" had exactly one.
    engine.send("isready");
    EXPECT_EQ(engine.line(), "readyok");
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
  }
}

}  // namespace
