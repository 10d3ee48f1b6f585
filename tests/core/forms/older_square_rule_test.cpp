/*
 * Checks when a defending king is too late to catch a passed pawn, in builds that set
 * KERBO_OLDER_SQUARE_RULE. Rows of pawn and king squares go through the white or the black form of
 * the rule and are compared with the expected answer. A last call gives passer_square_rule_519 its
 * square numbers directly.
 */
#include "core/build_config.h"
#if KERBO_OLDER_SQUARE_RULE

#include "core/forms/older_square_rule.h"

#include <gtest/gtest.h>

#include "support/eval_position.h"

namespace kerbo {
namespace {

using testing::square_of;

struct SquareCase {
  bool white_pawn;
  const char* pawn;
  const char* king;  // the defending king
  bool defender_to_move;
  // Compared for equality, so a nonzero result other than 1 would fail too.
  int32_t unstoppable;
  const char* why;
};

// Having the move widens the king's file limit by one: against a pawn on a2 the limit 5 becomes 6,
// so g8 (distance 6) now catches it and h8 (distance 7) still does not.
TEST(OlderSquareRule, WorkedExamplesInTheCallersFrame) {
  const SquareCase cases[] = {
      {true, "e4", "e2", false, 1, "the king stands behind the pawn's square"},
      {true, "e4", "b6", false, 0, "rank 5 is inside, file distance 3 not above 4"},
      {true, "e4", "a8", false, 0, "file distance 4 is the square's edge"},
      {true, "e4", "h8", true, 0, "the king to move: the square reaches one file further"},
      {true, "e4", "a8", true, 0, "the king to move, well inside"},
      {true, "a2", "h8", false, 1, "from the second rank the double step counts: 7 above 5"},
      {true, "a2", "f8", false, 0, "from the second rank, file distance 5 is the edge"},
      {true, "a2", "h8", true, 1, "the same king to move is still a file too far"},
      {true, "a2", "g8", false, 1, "file distance 6 above 5"},
      {true, "a2", "g8", true, 0, "the king to move reaches the square's edge"},
      {true, "a3", "h8", false, 1, "the third rank is as far as the second"},
      {false, "d5", "d2", false, 0, "black pawn d5 (e4 turned) against the king on d2 (e7 turned)"},
      {false, "d5", "d7", false, 1, "the king behind a black pawn"},
      {false, "h7", "b1", false, 1, "from its second rank a black pawn double-steps"},
      {false, "h7", "b1", true, 0, "the same king to move"},
  };
  for (const SquareCase& c : cases) {
    const Square p = square_of(c.pawn);
    const Square k = square_of(c.king);
    // Both colours pass real board squares; a black pawn's are not turned here.
    const int32_t got = c.white_pawn ? white_passer_square_rule_519(p, k, c.defender_to_move)
                                     : black_passer_square_rule_519(p, k, c.defender_to_move);
    EXPECT_EQ(got, c.unstoppable) << c.pawn << " " << c.king << ": " << c.why;
  }
  // The black pawn on d5 is the white pawn on e4 of the turned board.
  EXPECT_EQ(passer_square_rule_519(28, 52, 0), 0);
}

}  // namespace
}  // namespace kerbo

#endif  // KERBO_OLDER_SQUARE_RULE
