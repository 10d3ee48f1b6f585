// The raw reader's own cases; what it cuts as ConsoleInput does is in tests/io/line_cutter_test.cpp.
#include "io/raw_input_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "support/piped_reader.h"
#if KERBO_BUILD >= 510
#include "uci/command_input.h"
#else
#include "xboard/command_input.h"
#endif

namespace {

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

// Bytes are handed out as they came: a carriage return before the newline stays.
TEST(RawInputReader, KeepsTheBytesOfALineAsTheyCame) {
  for (int blocking = 0; blocking <= 1; ++blocking) {
    SCOPED_TRACE(blocking ? "waiting reads" : "polling reads");
    PipedReader in(kForm);
    in.write("a\rb\r\nisready\r\n\r\n");
    in.close_writer();
    EXPECT_EQ(in.read(blocking), "a\rb\r");
    EXPECT_EQ(in.read(blocking), "isready\r");
    EXPECT_EQ(in.read(blocking), "\r");
    EXPECT_EQ(in.read(blocking), std::nullopt);
    EXPECT_TRUE(in.reader().input_ended());
  }
}

// The front end's own report can stand in for the notice; it is told once a dropped line
// has ended.
std::vector<std::string> reported;
void report_to_list(const char* start) { reported.emplace_back(start); }

TEST(RawInputReader, OverlongLineIsToldToTheFrontEndsReport) {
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

}  // namespace
