#include "variants/raw_input_reader.h"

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
#include "piped_reader.h"
#include "platform/input_stream.h"

namespace {

namespace platform = kerbo::platform;
using kerbo::RawInputReader;
constexpr size_t N = RawInputReader::kLineSize;

// Line room and echo by build.
struct BuildForm {
  int build;
  size_t line_size;
  bool echoes;
};
constexpr BuildForm kForms[] = {{517, 4096, true}, {509, 4096, false}, {427, 2048, false}};

const BuildForm& this_build() {
  for (const BuildForm& f : kForms)
    if (f.build == kerbo::build::kBuild) return f;
  ADD_FAILURE() << "no expectations for build " << kerbo::build::kBuild;
  return kForms[0];
}

TEST(RawInputReader, LineRoomFollowsTheBuild) { EXPECT_EQ(N, this_build().line_size); }

// A reader on the far end of a pipe that the test writes into.
using PipedReader = kerbo::test::PipedReader<RawInputReader, &RawInputReader::console_read_line_517>;

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;  // what successive reads give; the input has ended behind them
};

TEST(RawInputReader, HandsOutWholeLinesAndPiecesUpToTheEnd) {
  const std::string piece(N - 1, 'x');
  const LineCase cases[] = {
      {"burst of three", "stop\nisready\ngo\n", {"stop", "isready", "go"}},
      {"empty lines", "\n\nisready\n", {"", "", "isready"}},
      {"last line without newline", "isready\nquit", {"isready", "quit"}},
      {"bytes are kept as they came", "a\rb\r\n", {"a\rb\r"}},
      {"over-long line", piece + "yyy\nstop\n", {piece, "yyy", "stop"}},
      {"line of exactly the room", piece + "\nstop\n", {piece, "stop"}},
      {"two pieces exactly", piece + piece + "\n\n", {piece, piece, ""}},
      {"over-long last line", piece + "zz", {piece, "zz"}},
      {"nothing", "", {}},
  };
  for (int blocking = 0; blocking <= 1; ++blocking) {
    for (const LineCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (blocking ? " (waiting reads)" : " (polling reads)"));
      PipedReader in;
      in.write(c.bytes);
      in.close_writer();
      for (const std::string& expected : c.lines) EXPECT_EQ(in.read(blocking), expected);
      EXPECT_EQ(in.read(0), std::nullopt);
      const uint32_t start = platform::tick_count_ms();
      EXPECT_EQ(in.read(1), std::nullopt);  // at the end even a waiting read returns at once
      EXPECT_EQ(in.read(1), std::nullopt);
      EXPECT_LT(platform::tick_count_ms() - start, 1000u);
      EXPECT_TRUE(in.reader().input_ended());
    }
  }
}

TEST(RawInputReader, BurstIsReadOnceAndSplitLineWaitsForItsRest) {
  PipedReader in;
  EXPECT_EQ(in.read(0), std::nullopt);
  EXPECT_EQ(in.read(0), std::nullopt);
  in.write("isre");  // a line still being written: a poll does not wait for the rest
  EXPECT_EQ(in.read(0), std::nullopt);
  EXPECT_STREQ(in.reader().pending, "isre");
  in.write("ady\nstop\nquit\n");
  EXPECT_EQ(in.read(0), "isready");
  EXPECT_EQ(in.waiting(), 0u);  // the rest of the burst came in with the same read
  EXPECT_STREQ(in.reader().pending, "stop\nquit\n");
  EXPECT_EQ(in.read(0), "stop");
  EXPECT_EQ(in.read(1), "quit");
  EXPECT_EQ(in.read(0), std::nullopt);
  EXPECT_FALSE(in.reader().input_ended());
}

TEST(RawInputReader, FullBufferWithoutNewlineNeverStalls) {
  PipedReader in;
  const std::string piece(N - 1, 'p');
  in.write(piece + "tail");  // more than the room, and the writer still there
  EXPECT_EQ(in.read(0), piece);
  EXPECT_EQ(in.read(0), std::nullopt);
  in.write("\n");
  EXPECT_EQ(in.read(0), "tail");

  in.write(piece);  // exactly the room; its newline comes later and ends it, no empty line
  EXPECT_EQ(in.read(0), piece);
  in.write("\nstop\n");
  EXPECT_EQ(in.read(0), "stop");
}

// The writer sends in steps while the reader waits: a waiting read gives neither a part
// of a line nor, before the input has ended, a last line without its newline.
TEST(RawInputReader, WaitingReadWaitsForTheWholeLine) {
  PipedReader in;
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
  PipedReader in(&debug_mode);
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
  const std::string path = ::testing::TempDir() + "kerbo_raw_input_" + std::to_string(kerbo::build::kBuild) + ".txt";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("xboard\nnew", f);
  std::fclose(f);
  const platform::StreamHandle h = platform::open_input_file(path.c_str());
  ASSERT_NE(h, platform::kNoStream);
  auto reader = std::make_unique<RawInputReader>(h);
  EXPECT_EQ(reader->is_pipe, 1u);
  EXPECT_STREQ(reader->console_read_line_517(0), "xboard");
  EXPECT_STREQ(reader->console_read_line_517(0), "new");
  EXPECT_EQ(reader->console_read_line_517(1), nullptr);
  platform::close_stream(h);
  std::remove(path.c_str());
}

}  // namespace
