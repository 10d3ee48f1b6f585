#include <gtest/gtest.h>

#include "xboard/game_record.h"
#include "xboard/game_rules_427.h"
#include "core/forms/xb_transposition_table.h"
#include "support/scratch_directory.h"

namespace kerbo {
namespace {

TEST(XbGameRules427, ResultTextsWithoutNewline) {
  struct Case {
    Colour side;
    int count;
    const char* text;
  };
  const Case cases[] = {{BLACK, -1, "1-0"}, {WHITE, -1, "0-1"}, {WHITE, 0, "1/2-1/2"}, {BLACK, 0, "1/2-1/2"}};
  for (const Case& c : cases) {
    ScratchDirectory dir;
    ScratchDirectory::write("game.txt", "e2e4\n");
    xb_write_game_result(c.side, c.count, "game.txt");
    EXPECT_EQ(ScratchDirectory::read("game.txt"), std::string("e2e4\n") + c.text);
  }
}

// Every engine score (Black's, odd plies) falls by 20 from the one two plies before; each
// fall between -600 and -999 costs 4 of the 6 points, one at -4000 or below costs 1. From
// ply i the rule reads back two plies before its oldest score and never before ply 0.
TEST(XbGameRules427, ResignReadsOnlyTheRecord) {
  xb_game_construct();
  for (int32_t p = 0; p < kXbGamePlies; ++p) {
    xb_game.records[p].side = p % 2;
    xb_game.scores[p] = -700 - 10 * p;
  }
  xb_game.engine_side = BLACK;
  struct Case {
    int32_t ply;
    bool resign;
  };
  const Case cases[] = {
      {0, false}, {1, false}, {3, false}, {4, false}, {5, true}, {6, true}, {kXbGamePlies - 1, true}};
  for (const Case& c : cases) {
    xb_game.current_ply = xb_game.working_ply = c.ply;
    EXPECT_EQ(xb_should_resign_427() != 0, c.resign) << c.ply;
  }
  // Scores of -4000 and below cost one point each: six falls are needed.
  for (int32_t p = 0; p < kXbGamePlies; ++p) xb_game.scores[p] = -5000 - 10 * p;
  for (const Case& c : {Case{11, false}, Case{13, true}}) {
    xb_game.current_ply = xb_game.working_ply = c.ply;
    EXPECT_EQ(xb_should_resign_427() != 0, c.resign) << c.ply;
  }
}

TEST(XbGameRules427, AcceptRecordedMove) {
  xb_game_construct();
  const uint8_t generation = xb_hash_table.generation;  // a table reset opens a new one
  for (int32_t p = 0; p < 6; ++p) xb_game.moves[p] = static_cast<MoveCode>(100 + p);
  xb_game.current_ply = xb_game.working_ply = 2;
  EXPECT_TRUE(xb_game_accept_recorded_move_427(102));
  EXPECT_EQ(xb_game.current_ply, 3);
  EXPECT_EQ(xb_game.working_ply, 3);

  // Off the continuation: this move and the next are cleared, the rest and the table stay.
  EXPECT_FALSE(xb_game_accept_recorded_move_427(104));
  EXPECT_EQ(xb_game.current_ply, 3);
  EXPECT_EQ(xb_game.moves[2], 102u);
  EXPECT_EQ(xb_game.moves[3], 0u);
  EXPECT_EQ(xb_game.moves[4], 0u);
  EXPECT_EQ(xb_game.moves[5], 105u);
  EXPECT_EQ(xb_hash_table.generation, generation);
  EXPECT_FALSE(xb_game_accept_recorded_move_427(0));  // a cleared entry is no continuation
  EXPECT_EQ(xb_game.current_ply, 3);
}

TEST(XbGameRules427, AcceptRecordedMoveAtTheLastRecord) {
  xb_game_construct();
  xb_game.current_ply = xb_game.working_ply = kXbGamePlies - 1;
  xb_game.moves[kXbGamePlies - 1] = 99;
  EXPECT_FALSE(xb_game_accept_recorded_move_427(99));
  EXPECT_FALSE(xb_game_accept_recorded_move_427(98));
  EXPECT_EQ(xb_game.current_ply, kXbGamePlies - 1);
  EXPECT_EQ(xb_game.moves[kXbGamePlies - 1], 0u);
  EXPECT_EQ(xb_game.engine_side, BLACK);  // the word behind the moves is untouched
}

}  // namespace
}  // namespace kerbo
