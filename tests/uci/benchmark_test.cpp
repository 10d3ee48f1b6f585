// The command-line benchmark: its results lines, its arithmetic, and the program
// run in both modes on tiny files.
#include "uci/benchmark.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/bench_run.h"
#include "support/pattern.h"

namespace kerbo {
namespace {

using testing::BenchFolder;
using testing::Match;
using testing::Pattern;
using testing::read_file;
using testing::run_program;
using Lines = std::vector<std::string>;

constexpr const char* kRookEnding = "8/8/4k3/8/4PK2/r7/8/7R w - - 0 1\n";
constexpr const char* kPawnEnding = "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1\n";

std::string record(int depth, const char* fen) {
  char text[256];
  std::snprintf(text, sizeof text, "%02d) 7 1234 0 (fen)%s", depth, fen);
  return text;
}

// The results lines of a file, each with its newline.
Lines lines_of(const std::string& text) {
  Lines lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

bool has_line(const Lines& lines, const std::string& wanted) {
  for (const std::string& line : lines)
    if (line == wanted) return true;
  return false;
}

// The results file holds one record for each FEN of `searched`, in order, each on its line.
void expect_searched(const std::string& results, const std::vector<std::string>& searched, const char* name) {
  const Lines records = lines_of(read_file(results).value_or("missing"));
  ASSERT_EQ(records.size(), searched.size()) << name << ": " << read_file(results).value_or("missing");
  for (size_t i = 0; i < records.size(); ++i) {
    const size_t fen = records[i].find("(fen)");
    ASSERT_NE(fen, std::string::npos) << name;
    EXPECT_EQ(records[i].substr(fen + 5), searched[i]) << name;
  }
}

// Nothing an interface would read: the benchmark speaks no UCI.
void expect_no_uci(const Lines& lines) {
  for (const std::string& line : lines) {
    for (const char* prefix : {"id ", "uciok", "readyok", "bestmove", "option ", "info score",
                               "info currmove", "info hashfull", "info cpuload", "info nps", "info string"})
      EXPECT_NE(line.rfind(prefix, 0), 0u) << line;
  }
}

// ---- Results lines ----

TEST(BenchRecord, WrittenLinesReadBackWhole) {
  struct Case {
    BenchResult result;
    const char* text;
  };
  const char* fen = "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1\n";
  const Case cases[] = {
      {{9, 5321, 0.0f, 4210576}, "09) 5321 4210576 0 (fen)8/8/8/4k3/8/8/4P3/4K3 w - - 0 1\n"},
      {{0, 0, 0.0f, 0}, "00) 0 0 0 (fen)8/8/8/4k3/8/8/4P3/4K3 w - - 0 1\n"},
      {{14, 987654, 0.0f, 2147483648u}, "14) 987654 2147483648 0 (fen)8/8/8/4k3/8/8/4P3/4K3 w - - 0 1\n"},
      {{23, 1, 0.0f, 5000000000u}, "23) 1 5000000000 0 (fen)8/8/8/4k3/8/8/4P3/4K3 w - - 0 1\n"},
  };
  for (const Case& c : cases) {
    char text[256];
    ASSERT_GT(bench_format_record(text, sizeof text, c.result, fen), 0);
    EXPECT_STREQ(text, c.text);
    BenchResult back;
    const char* fen_back = bench_parse_record(text, back);
    ASSERT_NE(fen_back, nullptr) << c.text;
    EXPECT_STREQ(fen_back, fen);
    EXPECT_EQ(back.depth, c.result.depth);
    EXPECT_EQ(back.ms, c.result.ms);
    EXPECT_EQ(back.nodes, c.result.nodes) << c.text;
    EXPECT_EQ(back.value, 0.0f);
  }
}

TEST(BenchRecord, NodeCountsReadBackUnsigned) {
  struct Case {
    const char* nodes;
    uint64_t expected;
  };
  // A negative count is the low 32 bits of a count of 2^31 or more, as older runs wrote it.
  const Case cases[] = {
      {"4210576", 4210576},        {"-1294967296", 3000000000u},      {"-2147483648", 2147483648u},
      {"3000000000", 3000000000u}, {"1099511627776", 1099511627776u},
  };
  for (const Case& c : cases) {
    std::string line = std::string("12) 100 ") + c.nodes + " 0 (fen)8/8/8/8 w\n";
    BenchResult out;
    ASSERT_NE(bench_parse_record(line.data(), out), nullptr) << c.nodes;
    EXPECT_EQ(out.nodes, c.expected) << c.nodes;
  }
}

TEST(BenchRecord, LinesWithoutTheFormGiveNull) {
  const char* cases[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n",  // a FEN, no record
      "09)",
      "09) 5321\n",
      "09) 5321 4210576\n",
      "09) 5321 4210576 0\n",
      "09) 5321 4210576 0 8/8/8/8 w\n",  // no "(fen)"
      "-1) 5 5 0 (fen)8/8/8/8 w\n",      // no depth a search reaches
      "65) 5 5 0 (fen)8/8/8/8 w\n",
  };
  for (const char* c : cases) {
    std::string line = c;
    BenchResult out;
    EXPECT_EQ(bench_parse_record(line.data(), out), nullptr) << c;
  }
}

// ---- Rates and ratios ----

TEST(BenchArithmetic, RatesRatiosAndPercentages) {
  struct Case {
    int32_t old_ms, new_ms;
    double ratio, percent;
  };
  // A time of 0 ms (a search over before its second iteration) counts as 1 ms.
  const Case cases[] = {
      {1000, 500, -0.5, 50.0}, {500, 1000, 0.5, 200.0}, {800, 800, 0.0, 100.0},
      {0, 0, 0.0, 100.0},      {0, 5, 0.8, 500.0},      {5, 0, -0.8, 20.0},
  };
  for (const Case& c : cases) {
    const double x = bench_time_ratio(c.old_ms, c.new_ms);
    EXPECT_NEAR(x, c.ratio, 1e-12) << c.old_ms << " " << c.new_ms;
    EXPECT_NEAR(bench_ratio_to_percent(x), c.percent, 1e-9) << c.old_ms << " " << c.new_ms;
  }
  EXPECT_TRUE(std::isfinite(bench_ratio_to_percent(1.0)));
  EXPECT_EQ(bench_rate(4210576, 5321), 791u);
  EXPECT_EQ(bench_rate(544, 0), 544u);
  EXPECT_EQ(bench_rate(0, 0), 0u);
  EXPECT_EQ(bench_rate(UINT64_C(6000000000), 1000), 6000000u);
}

// ---- The program ----

TEST(BenchProgram, TimedRunThenCompareRunOnItsResults) {
  BenchFolder folder;
  // The short line ends the run: the position behind it is never searched.
  const std::string positions =
      folder.write("positions.fen", std::string(kRookEnding) + "short\n" + kPawnEnding);
  const std::string results = folder / "results.txt";
  const testing::ProgramRun timed = run_program({"Fen", positions, results, "1"});
  EXPECT_EQ(timed.exit_code, 0);
  expect_no_uci(timed.lines);
  ASSERT_GE(timed.lines.size(), 3u);
  EXPECT_EQ(timed.lines[0], "temps max : 1");
  EXPECT_EQ(timed.lines[1], std::string("fen ") + std::string(kRookEnding, std::strlen(kRookEnding) - 1));
  EXPECT_EQ(timed.lines[2], "movetime 1000");
  EXPECT_TRUE(has_line(timed.lines, "...:100.000000"));
  EXPECT_TRUE(has_line(timed.lines, "-------------------------------------------"));

  const std::optional<std::string> written = read_file(results);
  ASSERT_TRUE(written.has_value());
  const Lines records = lines_of(*written);
  ASSERT_EQ(records.size(), 1u);
  const Match m = Pattern(R"((\d{2,})\) (\d+) (\d+) 0 \(fen\)([^\n]*\n))").match(records[0]);
  ASSERT_TRUE(m) << records[0];
  EXPECT_EQ(m[4], kRookEnding);
  const int depth = std::stoi(m[1]);
  EXPECT_GE(depth, 4);
  char depth_text[16];
  std::snprintf(depth_text, sizeof depth_text, "%02d\\) ", depth);
  const Pattern new_line(std::string("NEW:") + depth_text + R"(\d+ms 0\.0% \d+kn/s)");
  bool reported = false;
  for (const std::string& line : timed.lines) reported = reported || new_line.matches(line);
  EXPECT_TRUE(reported);
  ASSERT_TRUE(Pattern(R"(New Kn/s moyen : (\d+))").matches(timed.lines.back())) << timed.lines.back();

  // Again to the same depth from a fresh table: the same node count, old beside new.
  const std::string again = folder / "again.txt";
  const testing::ProgramRun compare = run_program({"Fen", results, again});
  EXPECT_EQ(compare.exit_code, 0);
  expect_no_uci(compare.lines);
  EXPECT_TRUE(has_line(compare.lines, std::string("depth ") + std::to_string(depth)));
  const Pattern old_line(std::string("OLD:") + depth_text + m[2] + R"(ms 0\.0% \d+kn/s)");
  bool old_reported = false;
  for (const std::string& line : compare.lines) old_reported = old_reported || old_line.matches(line);
  EXPECT_TRUE(old_reported);
  ASSERT_GE(compare.lines.size(), 3u);
  EXPECT_EQ(compare.lines[compare.lines.size() - 3].rfind("OLD Kn/s moyen : ", 0), 0u);
  EXPECT_EQ(compare.lines[compare.lines.size() - 2].rfind("New Kn/s moyen : ", 0), 0u);
  EXPECT_TRUE(Pattern(R"(\.\.\.:\d+\.\d{6})").matches(compare.lines.back())) << compare.lines.back();
  const std::optional<std::string> rewritten = read_file(again);
  ASSERT_TRUE(rewritten.has_value());
  const Lines new_records = lines_of(*rewritten);
  ASSERT_EQ(new_records.size(), 1u);
  const Match n = Pattern(R"((\d{2,})\) (\d+) (\d+) 0 \(fen\)([^\n]*\n))").match(new_records[0]);
  ASSERT_TRUE(n);
  EXPECT_EQ(n[1], m[1]);
  EXPECT_EQ(n[3], m[3]);
  EXPECT_EQ(n[4], kRookEnding);
}

TEST(BenchProgram, CommandLinesThatSelectCompareMode) {
  struct Case {
    std::vector<std::string> extra;  // behind the two file names
    const char* first_line;          // nullptr: no "temps max" line
  };
  const Case cases[] = {
      {{}, nullptr},
      {{"0"}, "temps max : 0"},
      {{"2", "extra"}, nullptr},  // seconds count only as the fourth and last argument
      {{"-4"}, "temps max : -4"},
      {{"soon"}, "temps max : 0"},
  };
  BenchFolder folder;
  const std::string positions = folder.write("old.txt", record(3, kRookEnding));
  for (const Case& c : cases) {
    std::vector<std::string> args = {"Fen", positions, folder / "new.txt"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const testing::ProgramRun run = run_program(args);
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_FALSE(run.lines.empty());
    size_t next = 0;
    if (c.first_line) {
      EXPECT_EQ(run.lines[next++], c.first_line);
    }
    ASSERT_GT(run.lines.size(), next + 1);
    EXPECT_EQ(run.lines[next], std::string("fen ") + std::string(kRookEnding, std::strlen(kRookEnding) - 1));
    EXPECT_EQ(run.lines[next + 1], "depth 3");
    EXPECT_TRUE(has_line(run.lines, "OLD:03) 7ms 0.0% 176kn/s")) << args.size();
    expect_no_uci(run.lines);
  }
}

TEST(BenchProgram, LinesThatEndOrSkipARun) {
  struct Case {
    const char* name;
    std::string positions;
    std::vector<std::string> searched;  // the FENs of the results lines, in order
  };
  const std::string refused = "8/8/8/8/8/8/8/8 w - - 0 1\n";  // no kings
  const Case cases[] = {
      {"empty file", "", {}},
      {"line of 9 characters", record(2, kRookEnding) + "12345678\n" + record(2, kPawnEnding), {kRookEnding}},
      {"line of 10 characters",
       record(2, kRookEnding) + "123456789\n" + record(2, kPawnEnding),
       {kRookEnding}},
      {"no results line",
       record(2, kRookEnding) + "not a results line at all\n" + record(2, kPawnEnding),
       {kRookEnding}},
      {"refused position", record(2, refused.c_str()) + record(2, kPawnEnding), {kPawnEnding}},
      {"last line without newline",
       record(2, kRookEnding) + record(2, "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1"),
       {kRookEnding, kPawnEnding}},
  };
  BenchFolder folder;
  for (const Case& c : cases) {
    const std::string positions = folder.write("old.txt", c.positions);
    const std::string results = folder / "new.txt";
    const testing::ProgramRun run = run_program({"Fen", positions, results});
    EXPECT_EQ(run.exit_code, 0) << c.name;
    expect_no_uci(run.lines);
    expect_searched(results, c.searched, c.name);
    ASSERT_GE(run.lines.size(), 3u) << c.name;
    if (c.searched.empty()) {
      // Means over no position: nothing to divide, so a mean of 0.
      EXPECT_EQ(run.lines[run.lines.size() - 3], "OLD Kn/s moyen : ") << c.name;
      EXPECT_EQ(run.lines[run.lines.size() - 2], "New Kn/s moyen : ") << c.name;
      EXPECT_EQ(run.lines.back(), "...:100.000000") << c.name;
    }
  }
}

TEST(BenchProgram, UnusableFilesEndWithAnErrorAndLeaveDataInPlace) {
  BenchFolder folder;
  const std::string kept = record(3, kRookEnding);
  struct Case {
    const char* name;
    std::string positions;
    std::string results;
    std::string reported;  // the file named in the error line
  };
  const std::string data = folder / "data.txt";
  const Case cases[] = {
      {"missing positions", folder / "missing.fen", data, folder / "missing.fen"},
      {"results cannot be created", data, folder / "no/such/folder/new.txt",
       folder / "no/such/folder/new.txt"},
      {"same name twice", data, data, data},
      {"same file by another name", data, folder.str() + "/./data.txt", folder.str() + "/./data.txt"},
      {"positions is a folder", folder.str(), folder / "new.txt", folder.str()},
  };
  for (const Case& c : cases) {
    folder.write("data.txt", kept);
    for (const Lines& extra : {Lines{}, Lines{"1"}}) {
      std::vector<std::string> args = {"Fen", c.positions, c.results};
      args.insert(args.end(), extra.begin(), extra.end());
      const testing::ProgramRun run = run_program(args);
      EXPECT_EQ(run.exit_code, 1) << c.name;
      Lines expected;
      if (!extra.empty()) expected.push_back("temps max : 1");
      expected.push_back("Erreur ouverture du fichier " + c.reported);
      EXPECT_EQ(run.lines, expected) << c.name;
      EXPECT_EQ(read_file(data), kept) << c.name;
      EXPECT_FALSE(read_file(folder / "new.txt").has_value()) << c.name;
    }
  }
}

// A positions line longer than the benchmark reads is taken by its first 255 characters,
// the rest passed over; a NUL byte ends a line's text; the file's last line may lack its line
// end. Every way the line's record ends its line, the last one too, and a compare run over
// those results finds one record on every line.
TEST(BenchProgram, EveryRecordOnALineOfItsOwn) {
  const std::string head = "02) 7 1234 0 (fen)";
  const std::string rook(kRookEnding, std::strlen(kRookEnding) - 1);  // without its newline
  const std::string long_line = head + rook + std::string(260, ' ') + "\n";
  struct Case {
    const char* name;
    std::string positions;
    std::vector<std::string> searched;  // the FENs of the results lines, in order
  };
  const Case cases[] = {
      {"over-long line",
       long_line + record(2, kPawnEnding),
       {long_line.substr(head.size(), 255 - head.size()) + "\n", kPawnEnding}},
      {"NUL in a line",
       head + rook + std::string("\0 junk\n", 7) + record(2, kPawnEnding),
       {kRookEnding, kPawnEnding}},
      {"last line without its line end", record(2, kPawnEnding) + head + rook, {kPawnEnding, kRookEnding}},
  };
  BenchFolder folder;
  for (const Case& c : cases) {
    const std::string positions = folder.write("old.txt", c.positions);
    const std::string results = folder / "new.txt";
    const testing::ProgramRun run = run_program({"Fen", positions, results});
    EXPECT_EQ(run.exit_code, 0) << c.name;
    expect_searched(results, c.searched, c.name);
    const std::string again = folder / "again.txt";
    EXPECT_EQ(run_program({"Fen", results, again}).exit_code, 0) << c.name;
    EXPECT_TRUE(read_file(results).value_or("").ends_with('\n')) << c.name;
    EXPECT_TRUE(read_file(again).value_or("").ends_with('\n')) << c.name;
    const Lines new_records = lines_of(read_file(again).value_or("missing"));
    ASSERT_EQ(new_records.size(), c.searched.size())
        << c.name << ": " << read_file(again).value_or("missing");
    for (const std::string& line : new_records) {
      const size_t fen = line.find("(fen)");
      ASSERT_NE(fen, std::string::npos) << c.name;
      EXPECT_EQ(line.find("(fen)", fen + 1), std::string::npos) << c.name << ": " << line;
    }
  }
}

// A results file that cannot take a record (a full device) ends the run at once with a line
// that names it and the reason, and the benchmark's failure code.
TEST(BenchProgram, ResultsThatCannotBeWrittenEndTheRunWithCodeOne) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  BenchFolder folder;
  const std::string positions = folder.write("old.txt", record(2, kRookEnding) + record(2, kPawnEnding));
  const testing::ProgramRun run = run_program({"Fen", positions, "/dev/full"});
  EXPECT_EQ(run.exit_code, 1);
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.back(),
            std::string("Results file /dev/full could not be written: ") + std::strerror(ENOSPC));
  size_t searched = 0;
  for (const std::string& line : run.lines) searched += line.rfind("fen ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(searched, 1u);
  expect_no_uci(run.lines);
}

TEST(BenchProgram, OtherCommandLinesSpeakUci) {
  BenchFolder folder;
  const std::string positions = folder.write("old.txt", record(3, kRookEnding));
  const std::string results = folder / "new.txt";
  const std::vector<std::string> cases[] = {
      {"fen", positions, results},  // the word is case-sensitive
      {"Fen", positions},
      {"Fen"},
  };
  for (const std::vector<std::string>& args : cases) {
    testing::EngineProcess engine(args);
    const Lines answer = engine.handshake();
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer.back(), "uciok") << args[0];
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
    EXPECT_FALSE(read_file(results).has_value());
  }
}

}  // namespace
}  // namespace kerbo
