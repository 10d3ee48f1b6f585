#include "io/raw_input_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/build_config.h"
#include "platform/clock.h"
#include "support/piped_reader.h"
#include "platform/input_stream.h"
#if KERBO_BUILD >= 510
#include "uci/command_input.h"
#else
#include "xboard/command_input.h"
#endif

namespace {

namespace platform = kerbo::platform;
using kerbo::RawInputReader;

// The reader as the build's front end holds it.
#if KERBO_BUILD >= 510
constexpr kerbo::RawInputForm kForm = kerbo::UciRawInput::kForm;
#else
constexpr kerbo::RawInputForm kForm = kerbo::kXbRawInput;
#endif
constexpr size_t N = kForm.line_size;

// Line room and echo by build.
struct BuildForm {
  int build;
  size_t line_size;
  bool echoes;
};
constexpr BuildForm kForms[] = {{517, 16384, true}, {509, 4096, false}, {427, 2048, false}};

const BuildForm& this_build() {
  for (const BuildForm& f : kForms)
    if (f.build == kerbo::build::kBuild) return f;
  ADD_FAILURE() << "no expectations for build " << kerbo::build::kBuild;
  return kForms[0];
}

TEST(RawInputReader, LineRoomFollowsTheBuild) {
  EXPECT_EQ(N, this_build().line_size);
  EXPECT_EQ(kForm.echoes_lines, this_build().echoes);
}

// A reader on the far end of a pipe that the test writes into.
using PipedReader = kerbo::test::PipedReader<RawInputReader, &RawInputReader::console_read_line_517>;

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;  // what successive reads give; the input has ended behind them
};

// What a dropped line's report says, by the reader's default: as the current build has it.
std::string notice(const std::string& start) {
  return "info string line ignored, longer than " + std::to_string(N - 1) +
         " characters: " + start.substr(0, 40) + "...\n";
}

TEST(RawInputReader, HandsOutWholeLinesAndDropsLongerOnesUpToTheEnd) {
  const std::string longest(N - 1, 'x');
  const struct {
    LineCase c;
    int reports;  // lines dropped, each told once
  } cases[] = {
      {{"burst of three", "stop\nisready\ngo\n", {"stop", "isready", "go"}}, 0},
      {{"empty lines", "\n\nisready\n", {"", "", "isready"}}, 0},
      {{"last line without newline", "isready\nquit", {"isready", "quit"}}, 0},
      {{"bytes are kept as they came", "a\rb\r\n", {"a\rb\r"}}, 0},
      {{"line of exactly the room", longest + "\nstop\n", {longest, "stop"}}, 0},
      {{"longest last line without newline", longest, {longest}}, 0},
      {{"over-long line whose tail reads as a command", longest + "quit\nstop\n", {"stop"}}, 1},
      {{"two over-long lines in a row", longest + longest + "\n" + longest + "x\n\n", {""}}, 2},
      {{"over-long last line", longest + "zz", {}}, 1},
      {{"nothing", "", {}}, 0},
  };
  for (int blocking = 0; blocking <= 1; ++blocking) {
    for (const auto& [c, reports] : cases) {
      SCOPED_TRACE(std::string(c.name) + (blocking ? " (waiting reads)" : " (polling reads)"));
      PipedReader in(kForm);
      in.write(c.bytes);
      in.close_writer();
      ::testing::internal::CaptureStdout();
      for (const std::string& expected : c.lines) EXPECT_EQ(in.read(blocking), expected);
      EXPECT_EQ(in.read(0), std::nullopt);
      const uint32_t start = platform::tick_count_ms();
      EXPECT_EQ(in.read(1), std::nullopt);  // at the end even a waiting read returns at once
      EXPECT_EQ(in.read(1), std::nullopt);
      EXPECT_LT(platform::tick_count_ms() - start, 1000u);
      EXPECT_TRUE(in.reader().input_ended());
      std::string expected_reports;
      for (int i = 0; i < reports; ++i) expected_reports += notice(longest);
      EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected_reports);
    }
  }
}

// A line longer than the room, arriving in parts across reads that do not wait: nothing is
// handed out until the line after it, and the front end's own report can stand in.
std::vector<std::string> reported;
void report_to_list(const char* start) { reported.emplace_back(start); }

TEST(RawInputReader, OverlongLineNeverStallsNorComesInPieces) {
  reported.clear();
  PipedReader in(kForm, nullptr, &report_to_list);
  const std::string longest(N - 1, 'p');
  in.write("e2e4 " + longest);  // more than the room, and the writer still there
  EXPECT_EQ(in.read(0), std::nullopt);
  in.write(longest + "quit");
  EXPECT_EQ(in.read(0), std::nullopt);
  EXPECT_TRUE(reported.empty());  // its end has not come yet
  in.write("\nstop\n");
  EXPECT_EQ(in.read(0), "stop");
  EXPECT_EQ(reported, std::vector<std::string>{"e2e4 " + longest.substr(0, 35)});

  in.write(longest);  // exactly the room; its newline comes later and ends it, whole
  EXPECT_EQ(in.read(0), std::nullopt);
  in.write("\nstop\n");
  EXPECT_EQ(in.read(0), longest);
  EXPECT_EQ(in.read(0), "stop");
  EXPECT_EQ(reported.size(), 1u);
}

// The writer sends in steps while the reader waits: a waiting read gives neither a part
// of a line nor, before the input has ended, a last line without its newline.
TEST(RawInputReader, WaitingReadWaitsForTheWholeLine) {
  PipedReader in(kForm);
  std::atomic<bool> reading{false};
  std::atomic<bool> closing{false};  // set before the writer closes: no read can see the end earlier
  std::thread writer([&] {
    while (!reading.load()) platform::sleep_ms(1);
    platform::sleep_ms(20);
    in.write("posi");
    platform::sleep_ms(20);
    in.write("tion startpos\nlast");
    platform::sleep_ms(20);
    closing = true;
    in.close_writer();
  });
  reading = true;
  EXPECT_EQ(in.read(1), "position startpos");
  EXPECT_EQ(in.read(1), "last");  // held without a newline until the input ended
  EXPECT_TRUE(closing.load());
  EXPECT_EQ(in.read(1), std::nullopt);
  writer.join();
}

TEST(RawInputReader, DebugModeEchoesEachLineCut) {
  uint32_t debug_mode = 0;
  PipedReader in(kForm, &debug_mode);
  const std::string long_line(N - 1, 'l');
  in.write("uci\nisready\n" + long_line + "\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(in.read(0), "uci");
  debug_mode = 1;
  EXPECT_EQ(in.read(0), "isready");
  EXPECT_EQ(in.read(0), long_line);
  const std::string out = testing::internal::GetCapturedStdout();
  if (this_build().echoes) {
    // The echo keeps to a work text of 4096 characters with its terminator.
    EXPECT_EQ(out, "info string isready\ninfo string " + long_line.substr(0, 4095 - 12) + "\n");
  } else {
    EXPECT_EQ(out, "");
  }
}

TEST(RawInputReader, RedirectedFileIsReadWithoutWaiting) {
  const std::string path =
      ::testing::TempDir() + "kerbo_raw_input_" + std::to_string(kerbo::build::kBuild) + ".txt";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("xboard\nnew", f);
  std::fclose(f);
  const platform::StreamHandle h = platform::open_input_file(path.c_str());
  ASSERT_NE(h, platform::kNoStream);
  auto reader = std::make_unique<RawInputReader>(h, kForm);
  EXPECT_EQ(reader->is_pipe, 1u);
  EXPECT_STREQ(reader->console_read_line_517(0), "xboard");
  EXPECT_STREQ(reader->console_read_line_517(0), "new");
  EXPECT_EQ(reader->console_read_line_517(1), nullptr);
  platform::close_stream(h);
  std::remove(path.c_str());
}

}  // namespace
