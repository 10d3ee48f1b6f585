/*
 * Tests a time control from its text to the seconds allowed for a move. The text is parsed into up
 * to four periods with running totals of seconds and moves, where 0 moves stands for the rest of
 * the game. Later tests start from such a parsed control, set or advance its clocks and ask for a
 * move's time or whether a control is near. Game progress comes in plies, two to a move.
 */
#include "console/time_control.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/types.h"

namespace kerbo {
namespace {

// Runs f with standard output captured; gives what it printed.
template <typename F>
std::string printed(F f) {
  // Only one capture of standard output can be active at a time, so f must not call printed again,
  // nor parsed, which uses it.
  testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

WbTimeControl parsed(const char* text) {
  WbTimeControl control{};
  printed([&] { EXPECT_EQ(wb_parse_time_control(control, text), 1); });
  return control;
}

struct ParseCase {
  const char* text;
  std::vector<WbTimePeriod> periods;  // the rest are cleared
};

TEST(WbParseTimeControl, Periods) {
  const std::vector<ParseCase> cases = {
      {"10/*", {{600, 0}}},
      {"5/40", {{300, 40}}},
      {"5/40+5/40+5/40+5/*", {{300, 40}, {600, 80}, {900, 120}, {1200, 0}}},
      {"1/1+1/2+1/3+1/4+1/5", {{60, 1}, {120, 3}, {180, 6}, {240, 10}}},  // a fifth is ignored
      {"10/40+*", {{600, 40}}},                                           // nothing after '+' that has a '/'
      {"2/30+*/5", {{120, 30}, {120, 35}}},  // "*" is no number of minutes: none added
      {"3/*+5/40", {{180, 0}}},
      {"x/y", {{0, 0}}},
      {"no control", {}},
      {"", {}},
  };
  for (const ParseCase& c : cases) {
    const WbTimeControl control = parsed(c.text);
    for (size_t n = 0; n < 4; ++n) {
      const WbTimePeriod want = n < c.periods.size() ? c.periods[n] : WbTimePeriod{0, 0};
      EXPECT_EQ(control.periods[n].seconds, want.seconds) << c.text << " period " << n;
      EXPECT_EQ(control.periods[n].moves, want.moves) << c.text << " period " << n;
    }
  }
}

TEST(WbParseTimeControl, HugeAndLongTextsStayInRange) {
  // Both the number read and the running sum are held at the 32-bit limit: the second move total
  // would be the limit plus 5.
  const WbTimeControl huge = parsed("99999999999/99999999999+99999999999/5");
  EXPECT_EQ(huge.periods[0].seconds, 2147483647);
  EXPECT_EQ(huge.periods[1].seconds, 2147483647);
  EXPECT_EQ(huge.periods[1].moves, 2147483647);

  // Only the first 127 characters are read: the second item is cut before its '/'.
  const std::string long_text = "5/40+" + std::string(200, '1') + "/20";
  const WbTimeControl cut = parsed(long_text.c_str());
  EXPECT_EQ(cut.periods[0].seconds, 300);
  EXPECT_EQ(cut.periods[1].seconds, 0);
}

TEST(WbParseTimeControl, TableIsPrintedByTheVeryFirstBuildOnly) {
  WbTimeControl control{};
  const std::string out = printed([&] { wb_parse_time_control(control, "5/40+5/40+5/40+5/*"); });
  const std::string table =
      "Control 1 : temps    5 minutes pour 40 coups\n"
      "Control 2 : temps   10 minutes pour 80 coups\n"
      "Control 3 : temps   15 minutes pour 120 coups\n"
      "Control 4 : temps   20 minutes pour tous les coups\n";
  EXPECT_EQ(out, kTimeControlIsTraced ? table : "");
  const std::string none = printed([&] { wb_parse_time_control(control, "none"); });
  EXPECT_EQ(none, "");
}

TEST(WbSetClockFromTime, EngineSecondsFromTheCurrentPeriod) {
  WbTimeControl control = parsed("10/*");
  // The time word is in hundredths: 12345 gives 123 seconds, the rest dropped. The clock that is
  // set belongs to the side opposite to the one passed, here Black's: 600 - 123 + 4 = 481.
  std::string out = printed([&] { wb_set_clock_from_time(control, "12345", 20, WHITE); });
  EXPECT_EQ(out, "NbCoup : 10\n");
  EXPECT_EQ(control.seconds_used[BLACK], 600 - 123 + 4);
  EXPECT_EQ(control.seconds_used[WHITE], 0);

  // Every period past: the fourth is taken.
  control = parsed("1/10+1/10+1/10+1/10");
  out = printed([&] { wb_set_clock_from_time(control, "6099", 91, BLACK); });
  EXPECT_EQ(out, "NbCoup : 45\n");
  EXPECT_EQ(control.seconds_used[WHITE], 240 - 60 + 4);

  // A word that is no number counts as 0 seconds, and ply 0 falls in the first period: 60 - 0 + 4
  // = 64.
  out = printed([&] { wb_set_clock_from_time(control, "junk", 0, BLACK); });
  EXPECT_EQ(control.seconds_used[WHITE], 60 + 4);
}

// A "time" word can leave a side's clock at the 32-bit limit; the seconds that pass on it
// stay there instead of overflowing.
TEST(WbCountSeconds, AddsToTheMoveAndTheSideHeldAtTheLimit) {
  WbTimeControl control = parsed("99999999/1");
  // The period is already held at the limit, and taking away -21474836 seconds would carry the sum
  // past it.
  printed([&] { wb_set_clock_from_time(control, "-2147483648", 0, WHITE); });
  ASSERT_EQ(control.seconds_used[BLACK], INT32_MAX);
  // Here the side passed is the one whose clock runs, unlike in the call above; move_seconds adds
  // up the seconds of both sides.
  wb_count_seconds(control, 3, BLACK);
  EXPECT_EQ(control.seconds_used[BLACK], INT32_MAX);
  EXPECT_EQ(control.move_seconds, 3);
  wb_count_seconds(control, 2, WHITE);
  EXPECT_EQ(control.seconds_used[WHITE], 2);
  EXPECT_EQ(control.move_seconds, 5);
}

struct AllocationCase {
  const char* name;
  const char* control;
  int32_t ply;
  int32_t used;
  WbMoveTime reserve;  // builds from March 1999
  WbMoveTime plain;    // earlier builds, before the very first build's floors
};

TEST(WbAllocateMoveTime, PerBuild) {
  // With the whole game to go, 600 seconds are spread over 40 moves: 15 each, and four times that
  // at most. At ply 76 two moves and 300 - 200 = 100 seconds are left: the plain rule gives 50,
  // with a maximum of 100, all that remains, and not 4 * 50.
  const std::vector<AllocationCase> cases = {
      {"rest of the game from the start", "10/*", 0, 0, {15, 60}, {15, 60}},
      {"two moves to a 40-move control", "5/40", 76, 200, {37, 75}, {50, 100}},
      {"plenty of moves to go", "5/40", 0, 0, {7, 28}, {7, 28}},
      {"control reached: a rest period with no time", "5/40", 80, 200, {0, 0}, {0, 0}},
      {"every period past", "1/10+1/10+1/10+1/10", 80, 100, {1, 4}, {1, 4}},
      {"rest of the game nearly spent", "10/*", 60, 590, {0, 0}, {0, 0}},
      {"over the period's time", "5/40", 20, 400, {0, 0}, {0, 0}},
      {"no control read", "none", 0, 0, {0, 0}, {0, 0}},
  };
  for (const AllocationCase& c : cases) {
    WbTimeControl control = parsed(c.control);
    WbMoveTime got{};
    // used goes before ply here, the other way round than in the struct.
    printed([&] { got = wb_allocate_move_time(control, c.used, c.ply); });
    WbMoveTime want = kAllocationKeepsMovesInReserve ? c.reserve : c.plain;
    if (kTimeControlIsTraced) {
      if (want.target_seconds < 1) want.target_seconds = 1;
      if (want.max_seconds < 4) want.max_seconds = 4;
    }
    EXPECT_EQ(got.target_seconds, want.target_seconds) << c.name;
    EXPECT_EQ(got.max_seconds, want.max_seconds) << c.name;
    EXPECT_EQ(control.target_seconds, want.target_seconds) << c.name;
    EXPECT_EQ(control.half_target, want.target_seconds / 2) << c.name;
  }
}

TEST(WbAllocateMoveTime, TheVeryFirstBuildPrintsItsAllocation) {
  WbTimeControl control = parsed("10/*");
  // 3700 seconds are 1h01m40s, and ply 9 makes 4 whole moves.
  const std::string out = printed([&] { wb_allocate_move_time(control, 3700, 9); });
  // 600 - 3700 seconds left: target and maximum below 0 are printed as 0, then floored.
  const std::string trace = "TempsUtilise  1h01m40s\n[0]cpjoue : 4 moy :        0s max :        0s\n";
  EXPECT_EQ(out, kTimeControlIsTraced ? trace : "");
}

TEST(WbNearTimeControl, Cases) {
  struct Case {
    const char* control;
    int32_t ply;
    int32_t near;
  };
  // With a move count to reach, near means one or two moves to go. Ply 36 is move 18 of 20. At ply
  // 80 all four periods are past, and the answer is still 1.
  const std::vector<Case> cases = {
      {"5/40", 76, 1},  // two moves to go
      {"5/40", 78, 1},  // one
      {"5/40", 74, 0},  // three
      {"5/40", 80, 0},  // past: the cleared period is the rest of the game
      {"1/10+1/10+1/10+1/10", 80, 1},
      {"1/10+1/10+1/10+1/10", 36, 1},  // move 18 of the second period
      {"10/*", 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wb_near_time_control(parsed(c.control), c.ply), c.near) << c.control << " " << c.ply;
}

TEST(WbFormatSecondsHms, NineCharacters) {
  struct Case {
    int32_t seconds;
    const char* text;
  };
  // An hour and five seconds, 3605, has a 0 where the m stands otherwise. 356400 is exactly 99
  // hours, the last value written out; a negative one gives blanks.
  const std::vector<Case> cases = {
      {0, "       0s"},      {5, "       5s"},    {59, "      59s"},   {65, "    1m05s"},
      {600, "   10m00s"},    {3700, " 1h01m40s"}, {3605, " 1h00005s"}, {356400, "99h00000s"},
      {356401, " > 99h   "}, {-5, "      "},
  };
  for (const Case& c : cases) EXPECT_STREQ(wb_format_seconds_hms(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace kerbo
