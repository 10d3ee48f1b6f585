// ConsoleInput's own cases; what it cuts as the raw reader does is in tests/io/line_cutter_test.cpp.
#include "uci/console_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/piped_reader.h"
#include "platform/input_stream.h"

namespace {

using kerbo::ConsoleInput;

// A ConsoleInput reading the far end of a pipe that the test writes into.
using PipedInput = kerbo::test::PipedReader<ConsoleInput, &ConsoleInput::console_read_line>;

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;  // what successive non-blocking reads give after the input has ended
};

// The line end goes with its carriage return, and a line far longer than the raw reader
// builds' rooms comes whole.
TEST(ConsoleInput, HandsOutWholeLinesUpToTheEnd) {
  const std::string long_line(5000, 'x');
  const LineCase cases[] = {
      {"carriage returns", "isready\r\n\r\nuci\r", {"isready", "", "uci"}},
      {"only a trailing CR goes", "a\rb\r\n", {"a\rb"}},
      {"5000 characters are one line", long_line + "\nisready\n", {long_line, "isready"}},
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

}  // namespace
