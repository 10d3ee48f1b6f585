#include "uci/search_reports.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/build_config.h"
#include "core/search_flags.h"
#include "support/one_tick.h"
#include "support/pattern.h"
#include "platform/clock.h"
#include "uci/notation.h"
#include "uci/search_control.h"

namespace kerbo {
namespace {

PvLine line_of(std::initializer_list<const char*> moves) {
  PvLine pv{};
  int i = 0;
  for (const char* m : moves) pv.moves[i++] = parse_move(m);
  return pv;
}

// A search that started `elapsed` ms before `now`, at depth 3, with 912 nodes reported.
void started_search(uint32_t elapsed = 0, uint32_t now = platform::tick_count_ms()) {
  search_control = SearchControl{};
  search_control.fixed_limits = 1;  // no time rule stops anything here
  search_control.start_time = now - elapsed;
  search_control.next_info_time = 1000;
  search_control.current_depth = 3;
  report_nodes(912);
  pv_lines_enabled = 1;
}

TEST(SearchReports, ScoreTexts) {
  struct Case {
    Score score;
    const char* text;
  } cases[] = {{29999, "mate 1"},   {29997, "mate 2"},     {29995, "mate 3"}, {28001, "mate 1000"},
               {28000, "cp 28000"}, {-29998, "cp -29998"}, {0, "cp 0"}};
  for (const Case& c : cases) EXPECT_STREQ(score_to_text(c.score), c.text);
}

TEST(SearchReports, RootResultLineAndPonderMove) {
  started_search(1500);  // past the first second: every build prints a new best move
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(on_root_result(23, 1, line_of({"e2e4", "e7e5", "g1f3"})), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("info score cp 23 lowerbound depth 3 nodes 912 time ", 0), 0u) << out;
  EXPECT_NE(out.find(" pv e2e4 e7e5 g1f3\n"), std::string::npos) << out;
  EXPECT_EQ(search_control.best_move, parse_move("e2e4"));
  EXPECT_EQ(search_control.ponder_move, parse_move("e7e5"));
  EXPECT_EQ(search_control.pv_printed, 1u);

  ::testing::internal::CaptureStdout();
  // Same best move with a one-move line: the reply stays.
  on_root_result(20, 2, line_of({"e2e4"}));
  EXPECT_EQ(search_control.ponder_move, parse_move("e7e5"));
  // A new best move with a one-move line clears it.
  on_root_result(30, 0, line_of({"d2d4"}));
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(search_control.best_move, parse_move("d2d4"));
  EXPECT_EQ(search_control.ponder_move, 0u);
}

// Which results print a line when they do not stop the search, by build: up to 5.12 only
// after the first second, deeper than 10 plies, or mates; 5.13 to 5.30 also new best
// moves, exact results and results a second after the last line; from 5.40 depth is no
// reason any more.
TEST(SearchReports, ResultLineThrottle) {
  struct Case {
    const char* what;
    uint32_t elapsed, last_pv_time;
    int32_t depth;
    bool new_best;
    int32_t bound;
    Score score;
    bool up_to_512, from_513, from_540;
  } cases[] = {
      {"new best move", 0, 0, 3, true, 1, 20, false, true, true},
      {"same move, upper bound", 0, 0, 3, false, 2, 20, false, false, false},
      {"same move, exact", 0, 0, 3, false, 0, 20, false, true, true},
      {"same move, upper bound, depth 11", 0, 0, 11, false, 2, 20, true, true, false},
      {"same move, upper bound, depth 10", 0, 0, 10, false, 2, 20, false, false, false},
      {"same move, a mate", 0, 0, 3, false, 2, 29995, true, true, true},
      {"same move, 28000", 0, 0, 3, false, 2, 28000, false, false, false},
      {"a second after the last line", 1500, 400, 3, false, 2, 20, true, true, true},
      {"less than a second after it", 1500, 1000, 3, false, 2, 20, true, false, false},
      {"the last millisecond of the first second", 1000, 0, 3, false, 2, 20, false, false, false},
  };
  for (const Case& c : cases) {
    int stop = -1;
    bool printed = false;
    test::in_one_tick([&](uint32_t now) {
      started_search(c.elapsed, now);
      search_control.current_depth = c.depth;
      search_control.last_pv_time = c.last_pv_time;
      search_control.best_move = c.new_best ? parse_move("d2d4") : parse_move("e2e4");
      ::testing::internal::CaptureStdout();
      stop = on_root_result(c.score, c.bound, line_of({"e2e4", "e7e5"}));
      printed = !::testing::internal::GetCapturedStdout().empty();
    });
    EXPECT_EQ(stop, 0) << c.what;
    const int b = build::kBuild;
    EXPECT_EQ(printed, b >= 540 ? c.from_540 : b >= 513 ? c.from_513 : c.up_to_512) << c.what;
    EXPECT_EQ(search_control.pv_printed, printed ? 1u : 0u) << c.what;
  }
}

// The rate a periodic line gives, -1 when it has none.
long periodic_rate(const std::string& out) {
  const testing::Match m = testing::Pattern("nps (\\d+)\n").search(out);
  return m ? std::stol(m[1]) : -1;
}

// The periodic lines of the poll: from 5.40 "info hashfull" and "info cpuload" every 2 s;
// before, every second, 5.13 on "info hashfull %d nps %d", up to 5.12 "info nps %d".
TEST(SearchReports, PeriodicLines) {
  const int b = build::kBuild;
  const uint32_t period = b >= 540 ? 2000 : 1000;
  std::string out;
  test::in_one_tick([&](uint32_t now) {
    started_search(1200, now);
    report_nodes(1200000);
    ::testing::internal::CaptureStdout();
    report_periodic_lines();
    out = ::testing::internal::GetCapturedStdout();
  });
  const testing::Pattern first(b >= 540   ? "info hashfull \\d+ nps \\d+\ninfo cpuload \\d+\n"
                               : b >= 513 ? "info hashfull \\d+ nps \\d+\n"
                                          : "info nps \\d+\n");
  EXPECT_TRUE(first.matches(out)) << out;
  EXPECT_EQ(periodic_rate(out), 1000000) << out;  // over the time since the start
  EXPECT_EQ(search_control.next_info_time, 1200 + period);

  // Not again before the period has passed. Each run starts from the state after the
  // first report: a run that the clock's tick overtook may have printed.
  const SearchControl after_first = search_control;
  test::in_one_tick([&](uint32_t now) {
    search_control = after_first;
    search_control.start_time = now - (1200 + period);
    ::testing::internal::CaptureStdout();
    report_periodic_lines();
    out = ::testing::internal::GetCapturedStdout();
  });
  EXPECT_EQ(out, "");
  // Then over the time since the last one.
  test::in_one_tick([&](uint32_t now) {
    search_control = after_first;
    search_control.start_time = now - (1200 + period + 300);
    report_nodes(1200000 + 1500 * uint64_t{period + 300});
    ::testing::internal::CaptureStdout();
    report_periodic_lines();
    out = ::testing::internal::GetCapturedStdout();
  });
  EXPECT_EQ(periodic_rate(out), 1500000) << out;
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
  EXPECT_EQ(e[2].pv[0], parse_move("g1f3"));
  EXPECT_EQ(e[2].score, 5);
  EXPECT_EQ(search_control.best_move, parse_move("d2d4"));
  EXPECT_EQ(search_control.ponder_move, parse_move("d7d5"));
  EXPECT_NE(out.find("info multipv 1 score cp 30 depth 3 nodes 912 time "), std::string::npos) << out;
  EXPECT_NE(out.find(" pv d2d4 d7d5\n"), std::string::npos) << out;

  // A result without a value keeps the entry's score and line.
  ::testing::internal::CaptureStdout();
  multipv_record(multipv_table, line_of({"d2d4"}), kNoScore, 0);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(e[0].score, 30);
  EXPECT_EQ(e[0].pv[1], parse_move("d7d5"));
  multipv_table.count = 0;
}

TEST(SearchReports, FinalStatistics) {
  search_flags.node_count = 3000000;
  search_flags.tb_hits = 0;
  std::string out;
  test::in_one_tick([&](uint32_t now) {
    started_search(2000, now);
    ::testing::internal::CaptureStdout();
    print_final_stats();
    out = ::testing::internal::GetCapturedStdout();
  });
  EXPECT_EQ(out, "info nps 1500000 nodes 3000000\n");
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
