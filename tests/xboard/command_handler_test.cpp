// The xboard commands as the search control carries them out: what each one sets.
#include <gtest/gtest.h>

#include <string>

#include "support/front_end_fixture.h"
#include "xboard/coordinate_notation.h"

namespace kerbo {
namespace {

using testing::XboardControl;

struct LevelCase {
  const char* line;
  int32_t moves, base_ms, increment_ms;
};

TEST_F(XboardControl, LevelFields) {
  const LevelCase cases[] = {
      {"level 40 5 0", 40, 300000, 0},
      {"level 0 2:30 12", 0, 150000, 12000},
      {"level 40", 0, 300000, 0},                // no blank behind the first field: nothing set
      {"level 30 5", 30, 300000, 0},             // no second blank: the moves only
      {"level 1 99999999 0", 1, 2147483647, 0},  // kept within 32 bits
  };
  for (const LevelCase& c : cases) {
    xb_game_set_start(nullptr);
    EXPECT_EQ(poll(std::string(c.line) + "\n"), 0) << c.line;
    EXPECT_EQ(xb_game.moves_per_control, c.moves) << c.line;
    EXPECT_EQ(xb_game.base_ms, c.base_ms) << c.line;
    EXPECT_EQ(xb_game.increment_ms, c.increment_ms) << c.line;
  }
}

TEST_F(XboardControl, ClocksAndFlags) {
  EXPECT_EQ(xb_control.waiting, 1);
  EXPECT_EQ(poll("time 30000\notim 1234\nhard\npost\n"), 0);
  EXPECT_EQ(xb_game.engine_ms, 300000);
  EXPECT_EQ(xb_game.opponent_ms, 12340);
  EXPECT_EQ(xb_control.waiting, 0);
  EXPECT_EQ(xb_control.ponder, 1);
  EXPECT_EQ(xb_control.post, 1);
  EXPECT_EQ(poll("easy\nnopost\nwhite\n"), 0);
  EXPECT_EQ(xb_control.ponder, 0);
  EXPECT_EQ(xb_control.post, 0);
  EXPECT_EQ(xb_control.waiting, 1);
  EXPECT_EQ(xb_game.engine_side, BLACK);
  EXPECT_EQ(poll("black\n"), 0);
  EXPECT_EQ(xb_game.engine_side, WHITE);
  // "go": the engine takes the side to move and stops waiting.
  xb_game.engine_side = BLACK;
  EXPECT_EQ(poll("force\n"), 1);
  EXPECT_EQ(xb_control.force, 1);
  EXPECT_EQ(poll("go\n"), 0);
  EXPECT_EQ(xb_control.force, 0);
  EXPECT_EQ(xb_control.waiting, 0);
  EXPECT_EQ(xb_game.engine_side, WHITE);
}

TEST_F(XboardControl, FritzMode) {
  EXPECT_EQ(poll("fritz\nhard\ntime 500\n"), 0);
  EXPECT_EQ(xb_control.fritz_mode, 1);
  EXPECT_EQ(xb_control.ponder, 0);       // no pondering in fritz mode
  EXPECT_EQ(xb_game.opponent_ms, 5000);  // one clock for both
}

TEST_F(XboardControl, CommandsThatEndTheCall) {
  struct Case {
    const char* line;
    int answer;
  };
  const Case cases[] = {{"random\n", 0},   {"draw\n", 0},   {"result 1-0 {White mates}\n", 0},
                        {"resultat\n", 0}, {"quit\n", 1},   {"new\n", 1},
                        {"force\n", 1},    {"remove\n", 1}, {"undo\n", 1}};
  for (const Case& c : cases) {
    // The line behind it is left for the next call.
    EXPECT_EQ(poll(std::string(c.line) + "post\n"), c.answer) << c.line;
    EXPECT_EQ(xb_control.post, 0) << c.line;
    EXPECT_EQ(poll(""), 0);
    EXPECT_EQ(xb_control.post, 1) << c.line;
    xb_control.post = 0;
  }
  EXPECT_EQ(xb_control.quit, 1);
  EXPECT_EQ(xb_control.new_game, 1);
}

TEST_F(XboardControl, MoveFromBetweenSearches) {
  EXPECT_EQ(poll("e7e8q\n"), 1);
  EXPECT_EQ(xb_control.pending_move, xb_parse_move("e7e8Q"));
  // A line that is no move and no command gets the error answer and changes nothing.
  xb_control.pending_move = 0;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(poll("e2\nhello there\n"), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Error (unknown command): e2\n\nError (unknown command): hello there\n\n");
  EXPECT_EQ(xb_control.pending_move, 0u);
}

TEST_F(XboardControl, QuestionMarkStopsOnlyTheEnginesOwnSearch) {
  xb_control.best_move = xb_parse_move("e2e4");
  xb_game.engine_side = BLACK;  // White to move: the opponent's turn
  EXPECT_EQ(poll("?\n"), 0);
  xb_game.engine_side = WHITE;
  EXPECT_EQ(poll("?\n"), 1);
  xb_control.best_move = 0;
  EXPECT_EQ(poll("?\n"), 0);
}

TEST_F(XboardControl, TakeBacksNeverGoBelowTheStart) {
  struct Case {
    int32_t ply;
    Colour engine;
    const char* command;
    int32_t ply_after;
  };
  // At ply p the side to move is White for even p.
  const Case cases[] = {
      {0, WHITE, "remove", 0}, {0, BLACK, "remove", 0}, {1, WHITE, "remove", 1},
      {1, BLACK, "remove", 0}, {6, WHITE, "remove", 3}, {6, BLACK, "remove", 4},
      {0, WHITE, "undo", 0},   {1, WHITE, "undo", 0},   {5, BLACK, "undo", 4},
  };
  for (const Case& c : cases) {
    xb_game.current_ply = xb_game.working_ply = c.ply;
    for (int p = 0; p <= c.ply; ++p) xb_game.records[p].side = p % 2;
    xb_game.engine_side = c.engine;
    xb_control.pending_move = xb_control.best_move = 1;
    EXPECT_EQ(poll(std::string(c.command) + "\n"), 1);
    EXPECT_EQ(xb_game.current_ply, c.ply_after) << c.command << " at " << c.ply;
    EXPECT_EQ(xb_game.working_ply, c.ply_after);
    EXPECT_EQ(xb_control.pending_move, 0u);
    EXPECT_EQ(xb_control.best_move, 0u);
  }
  // "undo" hands the engine the side not to move: White is to move at ply 2.
  xb_game.current_ply = 3;
  xb_game.engine_side = WHITE;
  EXPECT_EQ(poll("undo\n"), 1);
  EXPECT_EQ(xb_game.engine_side, BLACK);
}

TEST_F(XboardControl, EditSetsUpTheGame) {
  xb_game.engine_side = WHITE;
  EXPECT_EQ(poll("edit\n#\nKe1\nRh1\nRa1\nPe4\nc\nKe8\nRa8\nxe4\n.\n"), 1);
  const XbPositionRecord& start = xb_game.records[0];
  EXPECT_EQ(start.board[4], 'K');
  EXPECT_EQ(start.board[7], 'R');
  EXPECT_EQ(start.board[60], 'k');
  EXPECT_EQ(start.board[56], 'r');
  EXPECT_EQ(start.board[28], 'x');  // named by the interface; loads as an empty square
  EXPECT_EQ(start.castle[0], 1);
  EXPECT_EQ(start.castle[1], 1);
  EXPECT_EQ(start.castle[2], 0);
  EXPECT_EQ(start.castle[3], 1);
  EXPECT_EQ(start.side, WHITE);
  EXPECT_EQ(xb_game.engine_side, BLACK);
  EXPECT_EQ(xb_game.current_ply, 0);
  xb_position_load(&start);
  EXPECT_EQ(xb_position_apply_move(xb_parse_move("e1g1")), 1);
  EXPECT_EQ(xb_position_record()->board[5], 'R');
}

// The interface names the side to move of the board it sets up before "edit": "black" when
// no white pawn stands on a2, else the move a2a3 played first. A "white" or "black" behind
// the board leaves its side alone.
TEST_F(XboardControl, EditTakesTheSideNamedBeforeIt) {
  const std::string board = "edit\n#\nKe1\nQe2\nc\nKe8\n.\n";  // Black in check
  struct Case {
    const char* before;  // commands before the board
    int32_t ply;         // the game's ply when it comes
    const char* after;   // commands behind it
    Colour side;
  };
  const Case cases[] = {
      {"", 0, "", WHITE},
      {"black\n", 0, "", BLACK},
      {"black\nwhite\n", 0, "", WHITE},
      {"", 1, "", BLACK},  // after a2a3
      {"white\n", 1, "", WHITE},
      {"black\n", 0, "white\n", BLACK},
      {"black\n", 0, "white\ntime 100\notim 100\nblack\n", BLACK},
  };
  for (const Case& c : cases) {
    const std::string commands = c.before + board + c.after;
    xb_position_load(nullptr);
    xb_game_set_start(xb_position_record());
    if (c.ply == 1) {
      ASSERT_EQ(xb_position_apply_move(xb_parse_move("a2a3")), 1);
      ASSERT_EQ(xb_game_record_move(0, xb_parse_move("a2a3"), *xb_position_record(), 0, 0), 1);
    }
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(poll(c.before + board), 1) << commands;
    EXPECT_EQ(poll(c.after), 0) << commands;
    const std::string out = ::testing::internal::GetCapturedStdout();
    if (c.side == BLACK) {
      EXPECT_EQ(out, "") << commands;
      EXPECT_EQ(xb_game.current_ply, 0) << commands;
      EXPECT_EQ(xb_game.records[0].side, BLACK) << commands;
      EXPECT_EQ(xb_game.records[0].board[12], 'Q') << commands;
    } else {
      // White on move with Black in check: refused, the game as it was.
      EXPECT_EQ(out, "Error (illegal position, the side not to move is in check): edit\n") << commands;
      EXPECT_EQ(xb_game.current_ply, c.ply) << commands;
      EXPECT_EQ(xb_game.records[0].board[12], 'P') << commands;
    }
  }
}

TEST_F(XboardControl, EditRefusesBoardsTheCoreCannotTake) {
  const char* boards[] = {
      "edit\n#\nKe1\nKe2\nc\nKe8\n.\n",  // two white kings
      "edit\n#\nKe1\n.\n",               // no black king
      "edit\n#\nKe1\nPa8\nc\nKe8\n.\n",  // a pawn on the last rank
      "edit\n#\nKe1\nc\nKd2\n.\n",       // kings side by side
      "edit\n#\nKe1\nQe7\nc\nKe8\n.\n",  // White to move, Black in check
  };
  for (const char* board : boards) {
    xb_game_set_start(&kXbStartRecord);
    xb_game.current_ply = 0;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(poll(board), 1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Error (illegal position, ", 0), 0u) << out;
    EXPECT_EQ(std::string(xb_game.records[0].board, 64), std::string(kXbStartRecord.board, 64)) << board;
  }
}

TEST_F(XboardControl, EndOfInputEndsEditAsQuit) {
  send("edit\n#\nKe1\n");
  close_input();
  EXPECT_EQ(xb_poll_commands(0, 0), 1);
  EXPECT_EQ(xb_control.quit, 1);
  // From then on every read is "quit".
  xb_control.quit = 0;
  EXPECT_EQ(xb_poll_commands(0, 1), 1);
  EXPECT_EQ(xb_control.quit, 1);
}

TEST_F(XboardControl, MoveDuringAPonderSearch) {
  // The engine pondered on e7e5 after its e2e4: the temporary ply is the expected reply.
  const MoveCode e2e4 = xb_parse_move("e2e4");
  const MoveCode e7e5 = xb_parse_move("e7e5");
  xb_position_apply_move(e2e4);
  xb_game.engine_side = WHITE;
  ASSERT_TRUE(xb_game_record_move(0, e2e4, *xb_position_record(), 0, 0));
  xb_position_apply_move(e7e5);
  ASSERT_TRUE(xb_game_record_move(0, e7e5, *xb_position_record(), 1, 0));
  xb_control.best_move = xb_parse_move("g1f3");
  ::testing::internal::CaptureStdout();
  send("e7e5\n");
  EXPECT_EQ(xb_poll_from_search(5000), 0);  // the search goes on as the engine's own
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "2. e7e5 \n");
  EXPECT_EQ(xb_game.current_ply, 2);
  EXPECT_EQ(xb_control.pending_move, 0u);
  EXPECT_EQ(xb_control.best_move, xb_parse_move("g1f3"));

  // Another reply stops it with nothing to play; the entry plays the move.
  xb_game.current_ply = xb_game.working_ply = 1;
  xb_game.working_ply = 2;
  send("c7c5\n");
  EXPECT_EQ(xb_poll_from_search(5000), 1);
  EXPECT_EQ(xb_game.working_ply, 1);
  EXPECT_EQ(xb_control.pending_move, xb_parse_move("c7c5"));
  EXPECT_EQ(xb_control.best_move, 0u);
}

// A ponder search that ended by itself (here at a node limit, as a caller that drives the
// front end sets one) waits for the interface in the search-done hook: that wait reads every
// line, though the search's own poll stops at the limit without reading.
TEST_F(XboardControl, TheWaitAfterAPonderSearchReadsPastItsLimit) {
  const MoveCode e2e4 = xb_parse_move("e2e4");
  const MoveCode e7e5 = xb_parse_move("e7e5");
  const MoveCode g1f3 = xb_parse_move("g1f3");
  const struct {
    const char* line;
    int32_t quit, current_ply;
    MoveCode pending_move, best_move;
  } cases[] = {
      {"quit\n", 1, 1, 0, g1f3},
      {"e7e5\n", 0, 2, 0, g1f3},  // the expected reply: the search's move is the engine's
      {"c7c5\n", 0, 1, xb_parse_move("c7c5"), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    xb_search_control_construct();
    xb_control.xboard_mode = 1;
    xb_control.reader.reset(new RawInputReader(pipe_.read_end, kXbRawInput));
    xb_game_construct();
    xb_position_load(nullptr);
    xb_game_set_start(xb_position_record());
    xb_position_apply_move(e2e4);
    xb_game.engine_side = WHITE;
    ASSERT_TRUE(xb_game_record_move(0, e2e4, *xb_position_record(), 0, 0));
    xb_position_apply_move(e7e5);
    ASSERT_TRUE(xb_game_record_move(0, e7e5, *xb_position_record(), 1, 0));
    xb_control.node_limit = 8000;
    xb_control.best_move = g1f3;

    send(c.line);
    EXPECT_EQ(xb_poll_from_search(9000), 1);
    EXPECT_TRUE(xb_input_waiting());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(xb_on_search_done(), 0);
    EXPECT_EQ(xb_on_search_done(), 1);
    ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(xb_input_waiting());
    EXPECT_EQ(xb_control.quit, c.quit);
    EXPECT_EQ(xb_game.current_ply, c.current_ply);
    EXPECT_EQ(xb_control.pending_move, c.pending_move);
    EXPECT_EQ(xb_control.best_move, c.best_move);
  }
}

}  // namespace
}  // namespace kerbo
