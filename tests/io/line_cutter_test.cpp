// The lines that both readers of standard input cut the same way: ConsoleInput (where the
// build has it) and the raw reader in the build's form. Each reader's own cases are beside
// its source's test.
#include "io/line_cutter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/build_config.h"
#include "io/raw_input_reader.h"
#include "platform/clock.h"
#include "platform/input_stream.h"
#include "support/piped_reader.h"
#include "support/scratch_directory.h"
#if KERBO_BUILD >= 510
#include "uci/command_input.h"
#else
#include "xboard/command_input.h"
#endif

namespace platform = kerbo::platform;
using kerbo::test::PipedReader;

// Each reader as the typed tests drive it. Outside any namespace, so that a test's name ends
// with the plain name of its reader's type.
#if KERBO_CONSOLE_INPUT
struct ConsoleInputLines {
  using Reader = kerbo::ConsoleInput;
  using Piped = PipedReader<Reader, &Reader::console_read_line>;
  static constexpr const char* kName = "ConsoleInput";
  static constexpr size_t kLongest = Reader::kLineSize - 1;
  static constexpr bool kKeepsCarriageReturn = false;
  static std::unique_ptr<Piped> piped() { return std::make_unique<Piped>(); }
  static std::unique_ptr<Reader> on(platform::StreamHandle h) { return std::make_unique<Reader>(h); }
  static const char* read(Reader& r, int blocking) { return r.console_read_line(blocking); }
};
#endif

struct RawInputLines {
  using Reader = kerbo::RawInputReader;
  using Piped = PipedReader<Reader, &Reader::console_read_line_517>;
  static constexpr const char* kName = "RawInputReader";
  // The reader as the build's front end holds it.
#if KERBO_BUILD >= 510
  static constexpr kerbo::RawInputForm kForm = kerbo::UciRawInput::kForm;
#else
  static constexpr kerbo::RawInputForm kForm = kerbo::kXbRawInput;
#endif
  static constexpr size_t kLongest = kForm.line_size - 1;
  static constexpr bool kKeepsCarriageReturn = true;
  static std::unique_ptr<Piped> piped() { return std::make_unique<Piped>(kForm); }
  static std::unique_ptr<Reader> on(platform::StreamHandle h) { return std::make_unique<Reader>(h, kForm); }
  static const char* read(Reader& r, int blocking) { return r.console_read_line_517(blocking); }
};

namespace {

#if KERBO_CONSOLE_INPUT
using Readers = ::testing::Types<ConsoleInputLines, RawInputLines>;
#else
using Readers = ::testing::Types<RawInputLines>;
#endif

template <class T>
class LineCutting : public ::testing::Test {};
TYPED_TEST_SUITE(LineCutting, Readers);

// The report of a dropped line as both readers send it by default.
template <class T>
std::string notice(const std::string& start) {
  return "info string line ignored, longer than " + std::to_string(T::kLongest) +
         " characters: " + start.substr(0, kerbo::kShownOfLongLine) + "...\n";
}

TYPED_TEST(LineCutting, HandsOutWholeLinesAndDropsLongerOnesUpToTheEnd) {
  const std::string longest(TypeParam::kLongest, 'x');
  const std::string too_long = longest + "x";
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // what successive reads give; the input has ended behind them
    int reports;                     // lines dropped, each told once
  } cases[] = {
      {"burst of three", "stop\nisready\ngo infinite\n", {"stop", "isready", "go infinite"}, 0},
      {"empty lines", "\n\nisready\n", {"", "", "isready"}, 0},
      {"last line without newline", "isready\nquit", {"isready", "quit"}, 0},
      {"line of exactly the room", longest + "\nstop\n", {longest, "stop"}, 0},
      {"longest last line without newline", longest, {longest}, 0},
      {"longest last line behind another", "isready\n" + longest, {"isready", longest}, 0},
      {"over-long line whose tail reads as a command", too_long + "quit\nisready\n", {"isready"}, 1},
      {"two over-long lines in a row", too_long + "\n" + too_long + "x\nstop\n", {"stop"}, 2},
      {"two over-long lines, then an empty one", longest + longest + "\n" + longest + "x\n\n", {""}, 2},
      {"over-long lines at the end of input", "isready\n" + too_long + too_long, {"isready"}, 1},
      {"over-long last line", longest + "zz", {}, 1},
      {"nothing", "", {}, 0},
  };
  for (int blocking = 0; blocking <= 1; ++blocking) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (blocking ? " (waiting reads)" : " (polling reads)"));
      const auto in = TypeParam::piped();
      in->write(c.bytes);
      in->close_writer();
      ::testing::internal::CaptureStdout();
      for (const std::string& expected : c.lines) EXPECT_EQ(in->read(blocking), expected);
      EXPECT_EQ(in->read(0), std::nullopt);
      const uint32_t start = platform::tick_count_ms();
      EXPECT_EQ(in->read(1), std::nullopt);  // at the end even a waiting read returns at once
      EXPECT_EQ(in->read(1), std::nullopt);
      EXPECT_LT(platform::tick_count_ms() - start, 1000u);
      EXPECT_TRUE(in->reader().input_ended());
      std::string expected_reports;
      for (int i = 0; i < c.reports; ++i) expected_reports += notice<TypeParam>(longest);
      EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected_reports);
    }
  }
}

// Arriving in parts, across reads that do not wait: nothing of an over-long line is handed
// out, nor does it keep the line after it back; a line of exactly the room waits whole for
// its newline.
TYPED_TEST(LineCutting, LinesArrivingInPartsComeWholeOrNotAtAll) {
  const auto in = TypeParam::piped();
  const size_t room = TypeParam::kLongest + 1;
  ::testing::internal::CaptureStdout();
  in->write("position startpos moves " + std::string(room, 'e'));
  EXPECT_EQ(in->read(0), std::nullopt);
  in->write(std::string(3 * room, 'e'));
  EXPECT_EQ(in->read(0), std::nullopt);
  in->write(" go infinite\nisready\n");
  EXPECT_EQ(in->read(0), "isready");
  EXPECT_EQ(in->read(0), std::nullopt);

  const std::string longest(TypeParam::kLongest, 'p');
  in->write(longest);  // exactly the room; its newline comes later and ends it, whole
  EXPECT_EQ(in->read(0), std::nullopt);
  in->write("\nstop\n");
  EXPECT_EQ(in->read(0), longest);
  EXPECT_EQ(in->read(0), "stop");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            notice<TypeParam>("position startpos moves eeeeeeeeeeeeeeee"));
  EXPECT_FALSE(in->reader().input_ended());
}

// The writer sends in steps while the reader waits: a waiting read gives neither a part
// of a line nor, before the input has ended, a last line without its newline.
TYPED_TEST(LineCutting, WaitingReadWaitsForTheWholeLine) {
  const auto in = TypeParam::piped();
  std::atomic<bool> reading{false};
  std::atomic<bool> closing{false};  // set before the writer closes: no read can see the end earlier
  std::thread writer([&] {
    while (!reading.load()) platform::sleep_ms(1);
    platform::sleep_ms(20);
    in->write("posi");
    platform::sleep_ms(20);
    in->write("tion startpos\nlast");
    platform::sleep_ms(20);
    closing = true;
    in->close_writer();
  });
  reading = true;
  EXPECT_EQ(in->read(1), "position startpos");
  EXPECT_EQ(in->read(1), "last");  // held without a newline until the input ended
  EXPECT_TRUE(closing.load());
  EXPECT_EQ(in->read(1), std::nullopt);
  writer.join();
}

TYPED_TEST(LineCutting, RedirectedFileIsReadWithoutWaiting) {
  const kerbo::TempFolder folder;
  const std::string path = folder / "input.txt";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("uci\r\nisready", f);
  std::fclose(f);
  const platform::StreamHandle h = platform::open_input_file(path.c_str());
  ASSERT_NE(h, platform::kNoStream);
  auto reader = TypeParam::on(h);
  EXPECT_EQ(reader->is_pipe, 1u);
  EXPECT_STREQ(TypeParam::read(*reader, 0), TypeParam::kKeepsCarriageReturn ? "uci\r" : "uci");
  EXPECT_STREQ(TypeParam::read(*reader, 0), "isready");
  EXPECT_EQ(TypeParam::read(*reader, 0), nullptr);
  EXPECT_EQ(TypeParam::read(*reader, 1), nullptr);
  EXPECT_TRUE(reader->input_ended());
  platform::close_stream(h);
}

}  // namespace
