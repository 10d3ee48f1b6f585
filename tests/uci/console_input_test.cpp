#include "uci/console_input.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "support/piped_reader.h"
#include "platform/input_stream.h"

namespace {

namespace platform = kerbo::platform;
using kerbo::ConsoleInput;

// A ConsoleInput reading the far end of a pipe that the test writes into.
using PipedInput = kerbo::test::PipedReader<ConsoleInput, &ConsoleInput::console_read_line>;

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;  // what successive non-blocking reads give after the input has ended
};

TEST(ConsoleInput, HandsOutWholeLinesUpToTheEnd) {
  const std::string long_line(5000, 'x');
  const std::string full_line(ConsoleInput::kLineSize - 1, 'y');
  const LineCase cases[] = {
      {"burst of three", "stop\nisready\ngo infinite\n", {"stop", "isready", "go infinite"}},
      {"empty line", "\nisready\n", {"", "isready"}},
      {"last line without newline", "isready\nquit", {"isready", "quit"}},
      {"carriage returns", "isready\r\n\r\nuci\r", {"isready", "", "uci"}},
      {"only a trailing CR goes", "a\rb\r\n", {"a\rb"}},
      {"5000 characters are one line", long_line + "\nisready\n", {long_line, "isready"}},
      {"the longest line", full_line + "\nisready\n", {full_line, "isready"}},
      {"the longest line, last and without newline", "isready\n" + full_line, {"isready", full_line}},
      {"nothing", "", {}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    PipedInput in;
    in.write(c.bytes);
    in.close_writer();
    for (const std::string& expected : c.lines) EXPECT_EQ(in.read(0), expected);
    EXPECT_EQ(in.read(0), std::nullopt);
    EXPECT_EQ(in.read(1), std::nullopt);  // after the end even a waiting read returns at once
    EXPECT_TRUE(in.reader().input_ended());
  }
}

// A line longer than the longest one is dropped whole, as its bytes arrive, with one report;
// no piece of it is ever handed out (its tail could read as another command).
TEST(ConsoleInput, OverlongLineIsDroppedWholeWithAReport) {
  const std::string too_long(ConsoleInput::kLineSize, 'p');
  const std::string report = "info string line ignored, longer than " +
                             std::to_string(ConsoleInput::kLineSize - 1) +
                             " characters: " + std::string(40, 'p') + "...\n";
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    int reports;
  } cases[] = {
      {"tail that reads as a command", too_long + "quit\nisready\n", {"isready"}, 1},
      {"at the end of input", "isready\n" + too_long + too_long, {"isready"}, 1},
      {"two in a row", too_long + "\n" + too_long + "x\nstop\n", {"stop"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PipedInput in;
    in.write(c.bytes);
    in.close_writer();
    ::testing::internal::CaptureStdout();
    std::vector<std::string> lines;
    while (std::optional<std::string> line = in.read(0)) lines.push_back(*line);
    std::string expected_reports;
    for (int i = 0; i < c.reports; ++i) expected_reports += report;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected_reports);
    EXPECT_EQ(lines, c.lines);
    EXPECT_TRUE(in.reader().input_ended());
  }

  // Arriving in parts, across reads that do not wait: nothing is handed out until the
  // line after it.
  PipedInput in;
  ::testing::internal::CaptureStdout();
  in.write("position startpos moves " + std::string(ConsoleInput::kLineSize, 'e'));
  EXPECT_EQ(in.read(0), std::nullopt);
  in.write(std::string(3 * ConsoleInput::kLineSize, 'e'));
  EXPECT_EQ(in.read(0), std::nullopt);
  in.write(" go infinite\nisready\n");
  EXPECT_EQ(in.read(0), "isready");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "info string line ignored, longer than " + std::to_string(ConsoleInput::kLineSize - 1) +
                " characters: position startpos moves eeeeeeeeeeeeeeee...\n");
  EXPECT_EQ(in.read(0), std::nullopt);
}

TEST(ConsoleInput, NonBlockingReadNeverWaitsAndConsumesNothing) {
  PipedInput in;
  EXPECT_EQ(in.read(0), std::nullopt);
  EXPECT_EQ(in.read(0), std::nullopt);
  in.write("isre");  // a line still being written: no wait for the rest
  EXPECT_EQ(in.read(0), std::nullopt);
  EXPECT_EQ(in.reader().pending, 4u);
  in.write("ady\nstop\n");
  EXPECT_EQ(in.reader().console_bytes_available(), 9u);
  EXPECT_EQ(in.read(0), "isready");
  EXPECT_EQ(in.reader().pending, 5u);  // "stop\n" taken in already: no peek needed for it
  EXPECT_EQ(in.reader().console_bytes_available(), 0u);
  EXPECT_EQ(in.read(0), "stop");
  EXPECT_EQ(in.reader().pending, 0u);
  EXPECT_EQ(in.read(0), std::nullopt);
  EXPECT_FALSE(in.reader().input_ended());
}

// The writer sends in steps while the reader waits: a waiting read gives neither a part
// of a line nor, before the input has ended, a last line without its newline.
TEST(ConsoleInput, BlockingReadWaitsForTheWholeLine) {
  PipedInput in;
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
  EXPECT_EQ(in.read(1), "last");
  EXPECT_TRUE(closing.load());
  EXPECT_EQ(in.read(1), std::nullopt);
  writer.join();
}

TEST(ConsoleInput, RedirectedFileIsReadWithoutWaiting) {
  const std::string path = ::testing::TempDir() + "kerbo_console_input.txt";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("uci\r\nisready", f);
  std::fclose(f);

  const platform::StreamHandle h = platform::open_input_file(path.c_str());
  ASSERT_NE(h, platform::kNoStream);
  auto input = std::make_unique<ConsoleInput>(h);
  EXPECT_EQ(input->is_pipe, 1u);
  EXPECT_STREQ(input->console_read_line(0), "uci");
  EXPECT_STREQ(input->console_read_line(0), "isready");
  EXPECT_EQ(input->console_read_line(0), nullptr);
  EXPECT_TRUE(input->input_ended());
  platform::close_stream(h);
  std::remove(path.c_str());
}

}  // namespace
