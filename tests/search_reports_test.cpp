/*
 * Checks what the search reports print and what they leave in the shared search_control. Tests of
 * printed lines first call started_search for a known state, capture standard output around a
 * report, then compare text and stored moves. The elapsed time differs from run to run, so lines
 * are matched by the parts before and after it. The MultiPV table and the node counters are global
 * too, so tests that change them set them back to zero.
 */
#include "uci/search_reports.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/search_flags.h"
#include "platform/clock.h"
#include "uci/notation.h"
#include "uci/search_control.h"

namespace kerbo {
namespace {

// The value-initialised line leaves zeros behind the given moves, and the first zero marks its
// end.
PvLine line_of(std::initializer_list<const char*> moves) {
  PvLine pv{};
  int i = 0;
  for (const char* m : moves) pv.moves[i++] = parse_move(m);
  return pv;
}

// A search that started `elapsed` ms ago, at depth 3, with 912 nodes reported.
void started_search(uint32_t elapsed = 0) {
  search_control = SearchControl{};
  search_control.fixed_limits = 1;  // no time rule stops anything here
  // Backdating the start gives an elapsed time of at least `elapsed` without sleeping.
  search_control.start_time = platform::tick_count_ms() - elapsed;
  search_control.next_info_time = 1000;
  search_control.current_depth = 3;
  report_nodes(912);
  pv_lines_enabled = 1;
}

TEST(SearchReports, ScoreTexts) {
  // The mate rows fit (30001 - score) / 2: 29997 gives 2 and 28001 gives 1000. At 28000 the text
  // changes to centipawns, and -29998 stays in centipawns too.
  struct Case {
    Score score;
    const char* text;
  } cases[] = {{29999, "mate 1"}, {29997, "mate 2"}, {29995, "mate 3"}, {28001, "mate 1000"},
               {28000, "cp 28000"}, {-29998, "cp -29998"}, {0, "cp 0"}};
  for (const Case& c : cases) EXPECT_STREQ(score_to_text(c.score), c.text);
}

TEST(SearchReports, RootResultLineAndPonderMove) {
  started_search();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(on_root_result(23, 1, line_of({"e2e4", "e7e5", "g1f3"})), 0);
  std::string out = ::testing::internal::GetCapturedStdout();
  // rfind from position 0 matches only at the start, so this checks the head of the line up to the
  // time.
  EXPECT_EQ(out.rfind("info score cp 23 lowerbound depth 3 nodes 912 time ", 0), 0u) << out;
  EXPECT_NE(out.find(" pv e2e4 e7e5 g1f3\n"), std::string::npos) << out;
  EXPECT_EQ(search_control.best_move, parse_move("e2e4"));
  EXPECT_EQ(search_control.ponder_move, parse_move("e7e5"));

  // Same best move with a one-move line: the reply stays; an upper bound prints nothing yet.
  ::testing::internal::CaptureStdout();
  on_root_result(20, 2, line_of({"e2e4"}));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(search_control.ponder_move, parse_move("e7e5"));
  // A new best move with a one-move line clears it.
  ::testing::internal::CaptureStdout();
  on_root_result(30, 0, line_of({"d2d4"}));
  out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("info score cp 30 depth 3 nodes 912 time ", 0), 0u) << out;
  EXPECT_EQ(search_control.best_move, parse_move("d2d4"));
  EXPECT_EQ(search_control.ponder_move, 0u);
  EXPECT_EQ(search_control.pv_printed, 1u);
}

TEST(SearchReports, MultiPvTableSortsByScoreAndReusesTheLastEntry) {
  started_search(1500);
  multipv_table.count = 3;
  multipv_clear(multipv_table);
  ::testing::internal::CaptureStdout();
  multipv_record(multipv_table, line_of({"e2e4", "e7e5"}), 10, 0);
  multipv_record(multipv_table, line_of({"d2d4", "d7d5"}), 30, 0);
  multipv_record(multipv_table, line_of({"c2c4"}), 20, 0);
  multipv_record(multipv_table, line_of({"g1f3"}), 5, 0);  // no free entry: takes the last
  const std::string out = ::testing::internal::GetCapturedStdout();
  const MultiPvEntry* e = multipv_table.entries;
  EXPECT_EQ(e[0].pv[0], parse_move("d2d4"));
  EXPECT_EQ(e[1].pv[0], parse_move("c2c4"));
  // Three records fill the table as 30, 20, 10. The fourth, at 5, still replaces the 10, so e2e4
  // is gone.
  EXPECT_EQ(e[2].pv[0], parse_move("g1f3"));
  EXPECT_EQ(e[2].score, 5);
  // The best move follows the top entry, not g1f3, which was recorded last.
  EXPECT_EQ(search_control.best_move, parse_move("d2d4"));
  EXPECT_EQ(search_control.ponder_move, parse_move("d7d5"));
  EXPECT_NE(out.find("info multipv 1 score cp 30 depth 3 nodes 912 time "), std::string::npos) << out;
  EXPECT_NE(out.find(" pv d2d4 d7d5\n"), std::string::npos) << out;

  // A result without a value keeps the entry's score and line.
  ::testing::internal::CaptureStdout();
  multipv_record(multipv_table, line_of({"d2d4"}), kNoScore, 0);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(e[0].score, 30);
  // The line passed in has no second move, so d7d5 here shows that the old line was kept.
  EXPECT_EQ(e[0].pv[1], parse_move("d7d5"));
  multipv_table.count = 0;
}

TEST(SearchReports, FinalStatistics) {
  started_search(2000);
  search_flags.node_count = 3000000;
  search_flags.tb_hits = 0;
  ::testing::internal::CaptureStdout();
  print_final_stats();
  std::string out = ::testing::internal::GetCapturedStdout();
  // 3000000 nodes in 2000 ms make 1500000 a second. A slow run lowers that, and the leading 1
  // holds up to 3000 ms.
  EXPECT_EQ(out.rfind("info nps 1", 0), 0u) << out;  // about 1500000
  // The line end right after the count shows that zero tbhits are left out.
  EXPECT_NE(out.find(" nodes 3000000\n"), std::string::npos) << out;
  search_flags.tb_hits = 7;
  ::testing::internal::CaptureStdout();
  print_final_stats();
  out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" nodes 3000000 tbhits 7\n"), std::string::npos) << out;
  search_flags.tb_hits = 0;
  search_flags.node_count = 0;
}

}  // namespace
}  // namespace kerbo
