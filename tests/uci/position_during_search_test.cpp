// A "position" command that arrives while a search runs (or waits to be released) moves
// the game record away from the position being searched. The search's move then belongs
// to a position the record no longer stands on and must not be played into the new one:
// a White move played over a Black-to-move position once left the record without a
// king and the next search indexing past its tables.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/engine_process.h"

namespace {

using kerbo::testing::EngineProcess;

// The move of the next "bestmove" line.
std::string next_bestmove(EngineProcess& engine) {
  while (std::optional<std::string> line = engine.line()) {
    if (line->rfind("bestmove ", 0) == 0) return line->substr(9, line->find(' ', 9) - 9);
  }
  ADD_FAILURE() << "no bestmove";
  return "";
}

TEST(PositionDuringSearch, LeavesTheSearchedMoveUnplayed) {
  struct Case {
    const char* name;
    const char* go;       // the search the new position arrives in
    const char* release;  // what ends it after the new position
  };
  const Case cases[] = {
      {"running search", "go infinite", "stop"},
      {"ponder search", "go ponder wtime 60000 btime 60000", "ponderhit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineProcess engine;
    engine.handshake();
    engine.send("setoption name OwnBook value false");
    engine.send("position startpos");
    engine.send(c.go);
    engine.send("position startpos moves e2e4");  // Black to move now
    engine.answer("isready");                     // the poll has read the new position
    engine.send(c.release);
    const std::string first = next_bestmove(engine);
    EXPECT_TRUE(first[1] == '1' || first[1] == '2') << "the search was of White's first move: " << first;
    // The record stays where "position" put it: the next search finds a Black move.
    engine.send("go depth 2");
    const std::string second = next_bestmove(engine);
    EXPECT_TRUE(second[1] == '7' || second[1] == '8') << "expected a Black move, got " << second;
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
  }
}

}  // namespace
